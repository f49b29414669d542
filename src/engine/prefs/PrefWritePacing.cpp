/*
 * Measures, on one or two clocks, whether an interval has gone by since the last hand-over. due()
 * only reads the clocks; handedOver() stamps them, so until it is called due() keeps saying yes.
 */
#include "engine/prefs/PrefWritePacing.h"

#include <chrono>
#include <cmath>

namespace engine {

PrefWritePacing::PrefWritePacing(double intervalSeconds, Clock clock)
    : interval_(std::isfinite(intervalSeconds) && intervalSeconds > 0 ? intervalSeconds : 0.0), clock_(std::move(clock)) {}

PrefWritePacing PrefWritePacing::onBothClocks(double intervalSeconds, Clock clock, Clock wall) {
    PrefWritePacing pacing(intervalSeconds, std::move(clock));
    pacing.onWall_ = true;
    pacing.wall_ = std::move(wall);
    return pacing;
}

double PrefWritePacing::steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// With last at 10 and an interval of 2, a reading of 11.9 waits, 12 passes, and so does 9.
bool PrefWritePacing::passed(const std::optional<double>& last, double now, double interval) {
    if (!last) return true;
    // A clock that went back (it was started again) or makes no sense owes no wait.
    return !std::isfinite(now) || now < *last || now - *last >= interval;
}

bool PrefWritePacing::due() const {
    // The first clock alone can say no; the second is then not read.
    if (!passed(last_, clock_ ? clock_() : steadyNow(), interval_)) return false;
    return !onWall_ || passed(lastWall_, wall_ ? wall_() : steadyNow(), interval_);
}

void PrefWritePacing::handedOver() {
    last_ = clock_ ? clock_() : steadyNow();
    if (onWall_) lastWall_ = wall_ ? wall_() : steadyNow();
}

}  // namespace engine
