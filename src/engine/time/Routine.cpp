/*
 * Resumes routines and records, as each wait begins, the game time or frame that ends it.
 */
#include "engine/time/Routine.h"

#include "engine/time/Clock.h"

namespace engine {

void Routine::resume() {
    if (done()) return;
    promise_type& p = handle_.promise();
    // Clears the finished wait; with neither value set, ready() lets the routine run again.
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
