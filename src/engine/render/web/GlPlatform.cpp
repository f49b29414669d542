#include "engine/render/GlPlatform.h"

#include "engine/render/Gl.h"
#include <SDL.h>

#include <cstdio>

namespace engine {

void GlPlatform::requestContext() {
    // SDL's emscripten video asks the canvas for WebGL 2 when ES 3 is requested.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

int GlPlatform::version() {
    // "OpenGL ES 3.0 (WebGL 2.0 ...)": libepoxy's query does not exist here.
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

int GlPlatform::minimumVersion() { return 30; }

const char* GlPlatform::apiName() { return "OpenGL ES 3.0 (WebGL 2)"; }

// The browser's WebGL is no library of the process.
void GlPlatform::keepDriverLoaded() {}

const char* GlPlatform::shaderPrelude(bool fragment) {
    // ES fragment shaders have no default float precision: without one they do not compile.
    return fragment ? "#version 300 es\nprecision highp float;\n" : "#version 300 es\n";
}

// The browser compiles the shaders and keeps its compiler as it sees fit.
void GlPlatform::releaseShaderCompiler() {}

void GlPlatform::allocateTexture(int width, int height, int levels) {
    glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, width, height);
}

// A canvas drawn into is shown when the script yields: a clear here would be a frame of its own.
void GlPlatform::touchWindowBuffer() {}

// The page shows the canvas whole after every frame, cleared unless told to keep it.
bool GlPlatform::showsParts(SDL_Window*) { return false; }

void GlPlatform::showPart(SDL_Window*, int, int, int, int) {}

// The browser's finish() may return before its GPU process has drawn; a read of
// one pixel waits for every draw before it.
void GlPlatform::waitForDrawing() {
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

}  // namespace engine
