#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

/// Gives a window's frames durations in whole ticks of 1/720 s (a whole number of
/// them at 60, 72, 90, 120, 144 and 240 Hz), the sum following the real clock
/// within about 2 ms: a frame is given the duration of the one before while that
/// keeps the sum so close, so a display's steady rate and the small jitter of its
/// frames come out as one duration again and again, which a replay keeps as a count.
class FrameTicks {
public:
    static constexpr double perSecond = 720.0;
    /// How far the durations' sum may stray from the real clock before a frame catches up.
    static constexpr double tolerance = 1.0 / 480.0;

    /// The duration to run for a frame that lasted realSeconds.
    double next(double realSeconds) {
        if (!(realSeconds > 0)) realSeconds = 0;
        real_ += realSeconds;
        if (last_ > 0 && std::abs(real_ - double(given_ + last_) / perSecond) <= tolerance) {
            given_ += last_;
            return double(last_) / perSecond;
        }
        const auto due = static_cast<std::int64_t>(std::llround(real_ * perSecond));
        const std::int64_t ticks = due > given_ ? due - given_ : 0;
        given_ += ticks;
        // A frame that only caught up (a late one) is no rate to keep: the next is measured afresh.
        last_ = ticks > 0 && std::abs(double(ticks) / perSecond - realSeconds) <= tolerance ? ticks : 0;
        return double(ticks) / perSecond;
    }

private:
    double real_ = 0;
    std::int64_t given_ = 0;
    std::int64_t last_ = 0;  // the ticks of the duration being repeated, if any
};

}  // namespace engine
