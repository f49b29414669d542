#include "engine/prefs/PrefWritePacing.h"

#include <chrono>
#include <cmath>

namespace engine {

PrefWritePacing::PrefWritePacing(double intervalSeconds, Clock clock)
    : interval_(std::isfinite(intervalSeconds) && intervalSeconds > 0 ? intervalSeconds : 0.0), clock_(std::move(clock)) {}

double PrefWritePacing::now() const {
    if (clock_) return clock_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool PrefWritePacing::due() const {
    if (!last_) return true;
    const double t = now();
    // A clock that went back (it was started again) or makes no sense owes no wait.
    return !std::isfinite(t) || t < *last_ || t - *last_ >= interval_;
}

void PrefWritePacing::handedOver() { last_ = now(); }

}  // namespace engine
