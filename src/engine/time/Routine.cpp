#include "engine/time/Routine.h"

#include "engine/time/Clock.h"

#include <limits>

namespace engine {

namespace {
// Game time accumulates frame durations in floating point; a one-second wait
// at 60 frames per second must not slip a frame because 60 * (1/60) lands a
// hair below 1.
constexpr double timeTolerance = 1e-6;
}  // namespace

bool Routine::ready(double gameTime, std::int64_t frame) const {
    if (done()) return false;
    const promise_type& p = handle_.promise();
    if (p.wakeTime >= 0) return due(gameTime, p.wakeTime);
    if (p.wakeFrame >= 0) return frame > p.wakeFrame;
    return true;
}

double Routine::wakesAt() const {
    if (done()) return std::numeric_limits<double>::infinity();
    const promise_type& p = handle_.promise();
    return p.wakeTime >= 0 ? p.wakeTime : -std::numeric_limits<double>::infinity();
}

bool Routine::due(double gameTime, double wake) { return gameTime + timeTolerance >= wake; }

void Routine::resume() {
    if (done()) return;
    promise_type& p = handle_.promise();
    p.wakeTime = -1;
    p.wakeFrame = -1;
    handle_.resume();
    if (p.error) {
        auto error = std::exchange(p.error, nullptr);
        std::rethrow_exception(error);
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wakeTime = Clock::current().time() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wakeFrame = Clock::current().frameCount();
}

}  // namespace engine
