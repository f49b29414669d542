#pragma once

#include "engine/app/PacerClock.h"

#include <cstdint>

namespace engine {

/// Frame pacing for the window: at most one frame per period. A frame that
/// comes early sleeps (SDL_Delay) until its deadline; one that vsync already
/// held back finds its deadline reached and goes on. It never spins.
class WindowPacer {
public:
    /// The clock must outlive the pacer.
    explicit WindowPacer(double periodSeconds = 1.0 / 60.0, PacerClock& clock = PacerClock::real());

    /// Marks the start of a frame; real seconds since the previous start (since construction for the first).
    double beginFrame();
    /// Call right after the buffer swap: waits for the frame's deadline.
    void endFrame();
    /// Instead of endFrame(), for a frame that put nothing new on screen while
    /// nothing moves without input (a paused game): sleeps until an event
    /// arrives or longestSeconds pass, then lets the next frame follow at once.
    /// Waking sixty times a second to find the same picture costs more than
    /// the paused frames' own work.
    void idle(double longestSeconds);
    double periodSeconds() const { return period_; }

    /// The real clock's seconds.
    static double now();

private:
    PacerClock* clock_;
    double period_;
    double frameStart_;
    double deadline_;
};

}  // namespace engine
