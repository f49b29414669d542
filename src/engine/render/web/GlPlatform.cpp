#include "engine/render/GlPlatform.h"

#include "engine/render/Framebuffer.h"
#include "engine/render/Gl.h"
#include <SDL.h>
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace engine {

void GlPlatform::requestContext() {
    // SDL's emscripten video asks the canvas for WebGL 2 when ES 3 is requested.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // A kept drawing buffer lets a frame draw only what changed since the one
    // before; SDL has no attribute for it, so it goes into what emscripten's EGL
    // asks the canvas for.
    EM_ASM({
        if (typeof EGL !== 'undefined' && EGL.contextAttributes) EGL.contextAttributes['preserveDrawingBuffer'] = true;
    });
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

namespace {
bool wholeFramesAsked = false;

// What checkParts() found, to the page's Module.huedrop.checkParts.
EM_JS(void, partsChecked, (int width, int height, double share, double differing, int x, int y, std::uint32_t parts, std::uint32_t whole), {
    var check = Module['huedropPartsCheck'];
    if (!check || check.left <= 0) return;
    check.left -= 1;
    check.frames.push({ 'width': width, 'height': height, 'share': share, 'differing': differing, 'x': x, 'y': y,
                        'parts': parts >>> 0, 'whole': whole >>> 0 });
    if (check.left === 0) check.resolve(check.frames);
});
}  // namespace

// The page shows the canvas whole after every frame; a kept buffer (see
// requestContext) holds the last frame, so drawing its changed parts is enough.
// The browser clears it when the canvas is resized (a turned phone, a zoom) and
// drops it with the context: the page notes those for bufferLost().
bool GlPlatform::showsParts(SDL_Window*) {
    return EM_ASM_INT({
        if (typeof window === 'undefined' || typeof GLctx === 'undefined' || !GLctx) return 0;
        var attributes = GLctx.getContextAttributes();
        if (!attributes || !attributes['preserveDrawingBuffer']) return 0;
        var canvas = Module['canvas'];
        var lost = function() { Module['huedropBufferLost'] = true; };
        if (canvas) {
            canvas.addEventListener('webglcontextlost', lost);
            canvas.addEventListener('webglcontextrestored', lost);
        }
        window.addEventListener('resize', lost);
        window.addEventListener('orientationchange', lost);
        if (window.visualViewport) window.visualViewport.addEventListener('resize', lost);
        return 1;
    }) != 0;
}

// The canvas is shown whole once the frame's script yields.
void GlPlatform::showPart(SDL_Window*, int, int, int, int) {}

// The browser's finish() may return before its GPU process has drawn; a read of
// one pixel waits for every draw before it.
void GlPlatform::waitForDrawing() {
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

bool GlPlatform::bufferLost() {
    return EM_ASM_INT({
        if (!Module['huedropBufferLost']) return 0;
        Module['huedropBufferLost'] = false;
        return 1;
    }) != 0;
}

// A canvas of a new size is cleared at once, in step with the page's events.
bool GlPlatform::partsOutliveResize() { return true; }

bool GlPlatform::wholeFrames() { return wholeFramesAsked; }

bool GlPlatform::checksParts() {
    return EM_ASM_INT({
        var check = Module['huedropPartsCheck'];
        return check && check.left > 0 ? 1 : 0;
    }) != 0;
}

void GlPlatform::checkParts(const std::function<void()>& drawWhole, int width, int height, double partsShare) {
    if (width <= 0 || height <= 0) return;
    const std::vector<std::uint32_t> parts = Framebuffer::readPixels(width, height);
    // Cleared to a colour no frame draws, so a pixel the whole frame missed differs too.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    drawWhole();
    const std::vector<std::uint32_t> whole = Framebuffer::readPixels(width, height);
    long long differing = 0;
    long long first = -1;
    for (std::size_t i = 0; i < parts.size() && i < whole.size(); ++i) {
        if (parts[i] == whole[i]) continue;
        if (first < 0) first = static_cast<long long>(i);
        ++differing;
    }
    const int firstX = first < 0 ? -1 : int(first % width), firstY = first < 0 ? -1 : int(first / width);
    const std::uint32_t partsPixel = first < 0 ? 0 : parts[std::size_t(first)];
    const std::uint32_t wholePixel = first < 0 ? 0 : whole[std::size_t(first)];
    partsChecked(width, height, partsShare, double(differing), firstX, firstY, partsPixel, wholePixel);
}

}  // namespace engine

extern "C" {
// From the page (Module.huedrop.wholeFrames): frames drawn whole, as before they could be drawn in parts.
EMSCRIPTEN_KEEPALIVE void huedrop_gl_whole_frames(int on) { engine::wholeFramesAsked = on != 0; }
}
