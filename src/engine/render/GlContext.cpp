/*
 * Makes an OpenGL context, either on a caller's window through create() or on a hidden window of
 * its own through offscreen(), and puts finished frames on screen. SDL reads the context
 * attributes when a window is made, so requestContext() has to come first; offscreen() calls it
 * itself and then goes through create() for the version check. Two ownership flags record what
 * offscreen() made, so that the destructor takes down that much and leaves a caller's window
 * alone.
 */
#include "engine/render/GlContext.h"

#include "engine/render/Gl.h"
#include "engine/render/GlPlatform.h"

#include <SDL.h>

#include <cstring>

namespace engine {

namespace {
// Versions count as major * 10 + minor: 33 gives "3.3", and 0, a version that cannot be told,
// gives "0.0".
std::string versionText(int version) { return std::to_string(version / 10) + "." + std::to_string(version % 10); }
}  // namespace

void GlContext::requestContext() {
    GlPlatform::requestContext();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer sorts its world instead of testing depth: a depth buffer would only cost its clears.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

std::unique_ptr<GlContext> GlContext::create(SDL_Window* window, std::string* error) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        if (error) *error = std::string("no ") + GlPlatform::apiName() + " context: " + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // The version can only be asked of a current context, so the check follows SDL_GL_MakeCurrent.
    // A refusal deletes the context but leaves the window to whoever made it.
    if (const int version = GlPlatform::version(); version < GlPlatform::minimumVersion()) {
        if (error) *error = "OpenGL " + versionText(version) + " is too old: " + GlPlatform::apiName() + " is needed";
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    GlPlatform::keepDriverLoaded();
    std::unique_ptr<GlContext> gl(new GlContext());
    gl->window_ = window;
    gl->context_ = context;
    const char* driver = SDL_GetCurrentVideoDriver();
    gl->flushBeforeSwap_ = driver && std::strcmp(driver, "offscreen") == 0;
    gl->showsParts_ = GlPlatform::showsParts(window);
    return gl;
}

std::unique_ptr<GlContext> GlContext::offscreen(std::string* error) {
    bool startedVideo = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* driver = SDL_GetCurrentVideoDriver();
        // The dummy driver has no OpenGL at all; headless runs start it for nothing else.
        if (driver && std::strcmp(driver, "dummy") == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Asked a second time because the block above may just have shut the video down. Where another
    // driver is already running it is kept, and startedVideo stays false.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        const int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
        // Reset whether or not the start worked, so that a later start of the video chooses its
        // driver as usual.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (rc != 0) {
            if (error) *error = std::string("no offscreen video: ") + SDL_GetError();
            return nullptr;
        }
        startedVideo = true;
    }
    requestContext();
    SDL_Window* window = SDL_CreateWindow("huedrop offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        if (error) *error = std::string("no offscreen OpenGL window: ") + SDL_GetError();
        if (startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto gl = create(window, error);
    if (!gl) {
        SDL_DestroyWindow(window);
        if (startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Ownership passes to the object only here; until then each failure above undoes the window
    // and the video by hand.
    gl->ownsWindow_ = true;
    gl->ownsVideo_ = startedVideo;
    return gl;
}

void GlContext::swap() const {
    if (flushBeforeSwap_) glFlush();
    SDL_GL_SwapWindow(window_);
}

void GlContext::show(const std::vector<FrameDamage::Box>& boxes, int height) const {
    // Boxes count from the top and showPart() from the bottom: in a buffer 600 high, a box at y =
    // 10 with height 50 starts at 600 - 60 = 540.
    for (const FrameDamage::Box& box : boxes) GlPlatform::showPart(window_, box.x, height - (box.y + box.height), box.width, box.height);
}

GlContext::~GlContext() {
    // Taken down in the reverse order of making: the context needs its window, and the window
    // needs the video subsystem.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::makeCurrent() const { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

std::string GlContext::describe() const {
    // glGetString gives null when it fails, which must not reach the string.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return "OpenGL " + versionText(GlPlatform::version()) + " (" +
           (renderer ? renderer : "unknown") + ")";
}

}  // namespace engine
