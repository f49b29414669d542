#include "engine/app/WindowPacer.h"

#include <SDL.h>

#include <cmath>

namespace engine {

namespace {
constexpr int framesToJudgeVsync = 30;
}

double WindowPacer::now() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

WindowPacer::WindowPacer(double periodSeconds) : period_(periodSeconds), frameStart_(now()), deadline_(frameStart_) {}

double WindowPacer::beginFrame() {
    const double t = now();
    const double elapsed = t - frameStart_;
    frameStart_ = t;
    return elapsed;
}

void WindowPacer::endFrame(double swapSeconds) {
    if (measuredFrames_ < framesToJudgeVsync) {
        swapTotal_ += swapSeconds;
        // A swap that blocks for about half a period on average is waiting for the display.
        if (++measuredFrames_ == framesToJudgeVsync) vsync_ = swapTotal_ / framesToJudgeVsync > period_ * 0.5;
    }
    if (vsync_) return;
    // Absolute deadlines: a late wake-up shortens the next wait, so the rate holds on average.
    deadline_ += period_;
    const double t = now();
    if (deadline_ < t - period_) deadline_ = t;  // after a stall, start afresh rather than rush
    const double wait = deadline_ - t;
    if (wait > 0) SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000.0)));
}

}  // namespace engine
