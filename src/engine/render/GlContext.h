#pragma once

#include "engine/render/FrameDamage.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

/// The platform's OpenGL context (3.3 core through libepoxy on the desktop,
/// OpenGL ES 3.0 on the web; see GlPlatform), current on this thread while it lives.
class GlContext {
public:
    /// Sets the window attributes for the platform's context; call before creating the window.
    static void requestContext();
    /// A context for the window, made current; nullptr with a message when the platform's API cannot be had.
    static std::unique_ptr<GlContext> create(SDL_Window* window, std::string* error);
    /// A context on a hidden window of SDL's offscreen driver (EGL, no display
    /// needed), starting SDL's video for it when needed; nullptr with a message
    /// when the machine gives no OpenGL.
    static std::unique_ptr<GlContext> offscreen(std::string* error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    void makeCurrent() const;
    /// Shows the frame drawn on the window. Under SDL's offscreen driver the
    /// swap of its pbuffer does nothing, so nothing would ever hand the queued
    /// draws to the driver and a software driver keeps every one of them; there
    /// they are flushed first.
    void swap() const;
    /// Whether frames are shown a part at a time (GlPlatform::showsParts): then
    /// the window's buffer is never swapped and keeps the last frame drawn into it.
    bool showsParts() const { return showsParts_; }
    /// Instead of swap(), where showsParts(): puts these boxes of the buffer on
    /// screen (pixels from the top left of a buffer of that height).
    void show(const std::vector<FrameDamage::Box>& boxes, int height) const;
    SDL_Window* window() const { return window_; }
    /// "major.minor" of the context, and the renderer string, for logs.
    std::string describe() const;

private:
    GlContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsWindow_ = false;
    bool ownsVideo_ = false;
    bool flushBeforeSwap_ = false;
    bool showsParts_ = false;
};

}  // namespace engine
