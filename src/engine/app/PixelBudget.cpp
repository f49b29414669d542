#include "engine/app/PixelBudget.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelBudget::PixelBudget(float deviceRatio) : PixelBudget(deviceRatio, Options{}) {}

PixelBudget::PixelBudget(float deviceRatio, Options options) : options_(options) { setDeviceRatio(deviceRatio); }

void PixelBudget::setDeviceRatio(float deviceRatio) {
    ratio_ = std::isfinite(deviceRatio) ? std::max(1.0f, deviceRatio) : 1.0f;
    scale_ = ratio_;
    started_ = false;
}

void PixelBudget::setAuto(bool on) {
    auto_ = on;
    if (!on) scale_ = ratio_;
    started_ = false;
}

void PixelBudget::restart(double now) {
    started_ = true;
    since_ = now;
    trend_ = 0;
    average_ = -1.0;  // frames at another scale take another time
}

bool PixelBudget::frame(double now, double frameSeconds, bool pressed) {
    if (!auto_ || !std::isfinite(now) || !std::isfinite(frameSeconds) || frameSeconds < 0.0) return false;
    if (!started_) {
        restart(now);
        lastChange_ = now;
    }
    // One quick frame among slow ones (or the other way round) is not a trend.
    const double weight = options_.smoothSeconds > 0.0 ? std::min(1.0, frameSeconds / options_.smoothSeconds) : 1.0;
    average_ = average_ < 0.0 ? frameSeconds : average_ + (frameSeconds - average_) * weight;
    // What the next finer step would take: the fill grows with the pixels, the square of the scale.
    const float finer = std::min(ratio_, scale_ + options_.step);
    const double grown = double(finer / scale_) * double(finer / scale_);
    int trend = 0;
    if (average_ > options_.budgetSeconds * options_.overBy && scale_ > 1.0f) trend = -1;
    else if (finer > scale_ && average_ * grown <= options_.budgetSeconds * options_.roomLeft) trend = +1;
    if (trend != trend_) {
        trend_ = trend;
        since_ = now;
    }
    const double hold = options_.holdSeconds;
    if (trend_ == 0 || pressed || now - since_ < hold || now - lastChange_ < hold) return false;
    scale_ = trend_ < 0 ? std::max(1.0f, scale_ - options_.step) : finer;
    lastChange_ = now;
    restart(now);
    return true;
}

}  // namespace engine
