#include "engine/app/WindowPacer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

double WindowPacer::now() { return PacerClock::real().now(); }

WindowPacer::WindowPacer(double periodSeconds, PacerClock& clock)
    : clock_(&clock), period_(periodSeconds), frameStart_(clock.now()), deadline_(frameStart_) {}

double WindowPacer::beginFrame() {
    const double t = clock_->now();
    const double elapsed = t - frameStart_;
    frameStart_ = t;
    return elapsed;
}

void WindowPacer::endFrame() {
    // Absolute deadlines: a late wake-up shortens the next wait, so the rate holds on average.
    deadline_ += period_;
    const double t = clock_->now();
    if (deadline_ < t - period_) deadline_ = t;  // after a stall, start afresh rather than rush
    // Where vsync holds frames back the swap has already waited and this is about
    // zero; a slow swap that only copies pixels (software GL under X) is no vsync,
    // so the limiter decides by the clock alone. Sub-millisecond waits are left
    // out so that rounding never makes a frame miss the display's refresh.
    const double wait = deadline_ - t;
    if (wait >= 0.001) clock_->sleep(wait);
}

namespace {
// The drivers on which SDL_WaitEventTimeout sleeps until the display connection
// has something; on the others (offscreen, framebuffer) SDL looks every millisecond.
bool videoDriverWaits() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    for (const char* waits : {"x11", "wayland", "windows", "cocoa"})
        if (std::strcmp(driver, waits) == 0) return true;
    return false;
}
}  // namespace

void WindowPacer::idle(double longestSeconds) {
    const double longest = std::max(0.0, longestSeconds);
    if (videoDriverWaits()) {
        // A null event leaves what woke us in the queue for the next frame to read.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::lround(longest * 1000.0)));
    } else {
        // Looking once a period answers input as quickly as a normal frame would.
        const double until = clock_->now() + longest;
        while (clock_->now() + period_ <= until) {
            clock_->sleep(period_);
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) break;
        }
    }
    // Whatever came wants an answer now, not at the end of a period counted from before the wait.
    deadline_ = clock_->now();
}

}  // namespace engine
