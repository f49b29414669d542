#pragma once

#include <functional>

namespace engine {

/// Who drives the frames of a windowed run. The desktop runs them in a loop of
/// its own and paces them itself; the browser calls one per animation frame and
/// paces them (and stops calling while the page is hidden).
class MainLoop {
public:
    /// One frame; false when the run is over.
    using Step = std::function<bool()>;

    /// Calls step once per frame until it returns false, then finished once.
    /// Desktop: returns after finished. Web: returns at once, and the frames follow.
    static void run(Step step, std::function<void()> finished);
    /// True where the platform paces frames (the browser): the window's own limiter and vsync stay out.
    static bool platformPaces();
};

}  // namespace engine
