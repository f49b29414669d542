#pragma once

#include <cstdint>

namespace engine {

/// The game clock. Advanced once per frame by the frame loop with the real
/// frame duration (measured in a window, fixed when headless); nothing in the
/// game reads the wall clock.
class Clock {
public:
    static constexpr double fixedDeltaTime = 0.02;
    static constexpr double maximumDeltaTime = 1.0 / 3.0;

    /// Starts a new frame that lasted rawSeconds of real time (capped at maximumDeltaTime).
    void advance(double rawSeconds);
    /// The scene changed: time since level load starts again from 0.
    void markLevelLoad() { levelLoadTime_ = time_; }
    void reset() { *this = Clock(); }

    double deltaTime() const { return deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
    double realtimeSinceStartup() const { return realtime_; }
    std::int64_t frameCount() const { return frameCount_; }
    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

    /// The clock the engine runs on; game code reads it through Time.
    static Clock& current();

private:
    double deltaTime_ = 0, unscaledDeltaTime_ = 0, time_ = 0, unscaledTime_ = 0;
    double levelLoadTime_ = 0, realtime_ = 0, timeScale_ = 1;
    std::int64_t frameCount_ = 0;
};

/// Read access to the current clock, named as game code expects.
namespace Time {
inline double deltaTime() { return Clock::current().deltaTime(); }
inline double unscaledDeltaTime() { return Clock::current().unscaledDeltaTime(); }
inline double time() { return Clock::current().time(); }
inline double timeSinceLevelLoad() { return Clock::current().timeSinceLevelLoad(); }
inline double realtimeSinceStartup() { return Clock::current().realtimeSinceStartup(); }
inline std::int64_t frameCount() { return Clock::current().frameCount(); }
inline double timeScale() { return Clock::current().timeScale(); }
inline void setTimeScale(double s) { Clock::current().setTimeScale(s); }
inline constexpr double fixedDeltaTime = Clock::fixedDeltaTime;
}  // namespace Time

}  // namespace engine
