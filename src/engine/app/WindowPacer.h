#pragma once

#include <cstdint>

namespace engine {

/// Frame pacing for the window: at most one frame per period. When the
/// driver's vsync already holds frames back, it stays out of the way; otherwise
/// it sleeps (SDL_Delay) until the frame's deadline. It never spins.
class WindowPacer {
public:
    explicit WindowPacer(double periodSeconds = 1.0 / 60.0);

    /// Marks the start of a frame; real seconds since the previous start (since construction for the first).
    double beginFrame();
    /// Call right after the buffer swap, with how long the swap took.
    void endFrame(double swapSeconds);
    /// True once the swaps are seen to wait for the display (vsync honoured).
    bool vsyncSeen() const { return vsync_; }
    double periodSeconds() const { return period_; }

    static double now();

private:
    double period_;
    double frameStart_;
    double deadline_;
    int measuredFrames_ = 0;
    double swapTotal_ = 0;
    bool vsync_ = false;
};

}  // namespace engine
