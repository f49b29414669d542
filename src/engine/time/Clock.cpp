#include "engine/time/Clock.h"

#include <algorithm>

namespace engine {

void Clock::advance(double rawSeconds) {
    double raw = std::clamp(rawSeconds, 0.0, maximumDeltaTime);
    ++frameCount_;
    unscaledDeltaTime_ = raw;
    deltaTime_ = raw * timeScale_;
    unscaledTime_ += raw;
    time_ += deltaTime_;
    // Real time is not capped: it is what a stopwatch would show.
    realtime_ += std::max(0.0, rawSeconds);
}

Clock& Clock::current() {
    static Clock clock;
    return clock;
}

}  // namespace engine
