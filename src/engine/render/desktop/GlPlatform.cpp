#include "engine/render/GlPlatform.h"

#include <SDL.h>
#include "engine/render/Gl.h"

namespace engine {

void GlPlatform::requestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

int GlPlatform::version() { return epoxy_gl_version(); }

int GlPlatform::minimumVersion() { return 33; }

const char* GlPlatform::apiName() { return "OpenGL 3.3 core"; }

const char* GlPlatform::shaderPrelude(bool) { return "#version 330 core\n"; }

}  // namespace engine
