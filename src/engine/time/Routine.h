#pragma once

#include "engine/time/Coroutine.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

namespace engine {

/// A timed routine: a C++20 coroutine that waits in game time or for the next
/// frame. A Routine does nothing until a Behaviour starts it; the behaviour
/// owns it from then on, resumes it once per frame when its wait is over and
/// destroys it with itself (so routines end with their scene).
class Routine {
public:
    struct promise_type {
        double wakeTime = -1;           // game time at which a timed wait ends; < 0: none
        std::int64_t wakeFrame = -1;    // frame after which a next-frame wait ends; < 0: none
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // The three below are asked of every routine of every behaviour in every frame.
    /// True when the routine's current wait has ended at this game time and frame.
    bool ready(double gameTime, std::int64_t frame) const {
        if (done()) return false;
        const promise_type& p = handle_.promise();
        if (p.wakeTime >= 0) return due(gameTime, p.wakeTime);
        if (p.wakeFrame >= 0) return frame > p.wakeFrame;
        return true;
    }
    /// The game time its timed wait ends at: -infinity when the next frame may
    /// already wake it, +infinity when it has ended.
    double wakesAt() const {
        if (done()) return std::numeric_limits<double>::infinity();
        const promise_type& p = handle_.promise();
        return p.wakeTime >= 0 ? p.wakeTime : -std::numeric_limits<double>::infinity();
    }
    /// Whether at this game time a timed wait that ends at `wake` is over.
    static bool due(double gameTime, double wake) { return gameTime + timeTolerance >= wake; }
    /// Runs the routine up to its next wait. Rethrows what the routine threw.
    void resume();

private:
    // Game time accumulates frame durations in floating point; a one-second wait
    // at 60 frames per second must not slip a frame because 60 * (1/60) lands a
    // hair below 1.
    static constexpr double timeTolerance = 1e-6;

    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// co_await waitSeconds(s): resumes in the first frame whose game time is s
/// seconds later. Game time stands still while the time scale is 0.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitSeconds waitSeconds(double seconds) { return {seconds}; }

/// co_await nextFrame(): resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() { return {}; }

}  // namespace engine
