#include "engine/render/GlPlatform.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include "engine/render/Gl.h"
#include <epoxy/glx.h>

#include <dlfcn.h>
#include <cstdlib>
#include <link.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace {
// Mesa's software rasteriser (llvmpipe) starts a thread per core unless told.
// Frames of play cost the least CPU with none, the frame's own thread
// rasterising (bench/window_bench.sh at 540x960 and 1080x1920, changed parts
// and whole frames, against 1, 2, 4 and one per core): a frame's changed parts
// are a few tiles, which threads of their own only hand back and forth, and the
// frame waits for its pixels before it shows them either way. Read by llvmpipe
// alone, when the display's first screen is made.
constexpr const char* rasteriserThreads = "0";
}  // namespace

void GlPlatform::requestContext() {
    // A count the user set is theirs.
    setenv("LP_NUM_THREADS", rasteriserThreads, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

int GlPlatform::version() { return epoxy_gl_version(); }

int GlPlatform::minimumVersion() { return 33; }

const char* GlPlatform::apiName() { return "OpenGL 3.3 core"; }

const char* GlPlatform::shaderPrelude(bool) { return "#version 330 core\n"; }

void GlPlatform::keepDriverLoaded() {
    // Mesa unloads its driver (swrast_dri.so and the like) with the last
    // context. LeakSanitizer then finds the driver's own allocations with
    // nothing pointing at them, in a module it can no longer name, so no
    // suppression by library could tell them from the game's. Kept mapped
    // (RTLD_NODELETE), its memory stays reachable and any report names it.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("/dri/") != std::string_view::npos || name.ends_with("_dri.so"))
                static_cast<std::vector<std::string>*>(out)->emplace_back(name);
            return 0;
        },
        &drivers);
    // After the walk: dlopen must not run while the loader's list is being walked.
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

void GlPlatform::releaseShaderCompiler() {
    // Mesa keeps the compiler's built-in functions (some 3 MB) for the context's
    // life unless told; the call is core from 4.1 and in every 3.3 driver that has ES 2 support.
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility")) glReleaseShaderCompiler();
}

void GlPlatform::allocateTexture(int width, int height, int levels) {
    // Immutable storage is core from 4.2; Mesa has it in every 3.3 context too.
    if (epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage")) {
        glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, width, height);
        return;
    }
    for (int level = 0; level < levels; ++level)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, std::max(1, width >> level), std::max(1, height >> level), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
}

void GlPlatform::touchWindowBuffer() {
    // Mesa's software driver draws into shared memory given to the X server; its
    // pages come in on the first writes, some ms of the first frame's swap otherwise.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

namespace {
// The X display and window of an SDL window drawn through GLX; none for any other.
bool glxWindow(SDL_Window* window, Display** display, ::Window* drawable) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // SDL may draw an X11 window through EGL instead.
    if (!glXGetCurrentContext()) return false;
    *display = info.info.x11.display;
    *drawable = info.info.x11.window;
    return true;
}
}  // namespace

bool GlPlatform::showsParts(SDL_Window* window) {
    Display* display = nullptr;
    ::Window drawable = 0;
    if (!glxWindow(window, &display, &drawable)) return false;
    if (!epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer")) return false;
    // A driver on a graphics card fills pixels for next to nothing, and its swaps
    // keep to the display's refresh, which copies of parts do not.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    const std::string_view name(renderer);
    return name.find("llvmpipe") != std::string_view::npos || name.find("softpipe") != std::string_view::npos;
}

void GlPlatform::showPart(SDL_Window* window, int x, int y, int width, int height) {
    Display* display = nullptr;
    ::Window drawable = 0;
    if (width > 0 && height > 0 && glxWindow(window, &display, &drawable))
        glXCopySubBufferMESA(display, drawable, x, y, width, height);
}

void GlPlatform::waitForDrawing() { glFinish(); }

// The buffer the window system gives is never cleared behind the program's back.
bool GlPlatform::bufferLost() { return false; }

// X11 makes a resized window's buffers anew out of step with its events: a part
// copied from one of the old size is refused, and parts drawn into a new one are lost.
bool GlPlatform::partsOutliveResize() { return false; }

bool GlPlatform::wholeFrames() { return false; }

// The window tests (WindowChangedPartsTest) set parts beside whole frames through the renderer.
bool GlPlatform::checksParts() { return false; }

void GlPlatform::checkParts(const std::function<void()>&, int, int, double) {}

}  // namespace engine
