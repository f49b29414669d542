#include "engine/app/WindowPacer.h"

#include <SDL.h>

#include <cmath>

namespace engine {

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

void WindowPacer::endFrame() {
    // Absolute deadlines: a late wake-up shortens the next wait, so the rate holds on average.
    deadline_ += period_;
    const double t = now();
    if (deadline_ < t - period_) deadline_ = t;  // after a stall, start afresh rather than rush
    // Where vsync holds frames back the swap has already waited and this is about
    // zero; a slow swap that only copies pixels (software GL under X) is no vsync,
    // so the limiter decides by the clock alone. Sub-millisecond waits are left
    // out so that rounding never makes a frame miss the display's refresh.
    const double wait = deadline_ - t;
    if (wait >= 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

}  // namespace engine
