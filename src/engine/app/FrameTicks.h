#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

/// Gives a window's frames durations in whole ticks of 1/240 s, the sum
/// following the real clock within half a tick: a display's steady rate (60,
/// 120, 240 Hz) and the small jitter of its frames come out as one duration
/// again and again, which a replay keeps as a count.
class FrameTicks {
public:
    static constexpr double perSecond = 240.0;

    /// The duration to run for a frame that lasted realSeconds.
    double next(double realSeconds) {
        if (!(realSeconds > 0)) realSeconds = 0;
        real_ += realSeconds;
        const auto due = static_cast<std::int64_t>(std::llround(real_ * perSecond));
        const std::int64_t ticks = due > given_ ? due - given_ : 0;
        given_ += ticks;
        return double(ticks) / perSecond;
    }

private:
    double real_ = 0;
    std::int64_t given_ = 0;
};

}  // namespace engine
