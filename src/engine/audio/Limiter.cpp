#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(float ceiling, int lookaheadFrames, float releaseSeconds, int sampleRate)
    : ceiling_(ceiling),
      delay_(std::size_t(std::max(1, lookaheadFrames)) * 2, 0.0f),
      needed_(std::size_t(std::max(1, lookaheadFrames)), 1.0f) {
    // The gain should be down by the time a peak leaves the look-ahead: a time
    // constant of a third of it gets about 95% of the way.
    attack_ = 1.0f - std::exp(-3.0f / float(needed_.size()));
    release_ = 1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 1e-3f) * float(std::max(sampleRate, 1))));
}

namespace {
// Only +0: a -0 would leave the look-ahead as -0, and the pass-through must give back the very bits.
bool silent(float sample) { return sample == 0.0f && !std::signbit(sample); }
}  // namespace

bool Limiter::settled() const {
    if (silentFrames_ < needed_.size()) return false;
    // The release step on the gain as process() takes it; where it no longer
    // moves the gain, a frame of silence leaves every part of the state alone.
    float next = gain_;
    next += (1.0f - next) * release_;
    return next == gain_;
}

void Limiter::process(float* stereo, int frames) {
    const std::size_t n = needed_.size();
    // The look-ahead is full of +0 and every frame needs gain 1, so a frame of
    // +0 leaves it as it was and comes out as +0 times a positive gain: +0.
    // Nothing in the ring changes but where it starts, which all-alike contents do not care about.
    if (frames > 0 && settled() && std::all_of(stereo, stereo + 2 * std::size_t(frames), silent)) {
        at_ = (at_ + std::size_t(frames)) % n;
        unlimitedFrames_ = std::min(unlimitedFrames_ + std::size_t(frames), n + 1);
        return;
    }
    for (int f = 0; f < frames; ++f) {
        float& l = stereo[2 * f];
        float& r = stereo[2 * f + 1];
        const float peak = std::max(std::abs(l), std::abs(r));
        const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;

        // The oldest frame leaves; the new one takes its place in the ring.
        const float outL = delay_[2 * at_], outR = delay_[2 * at_ + 1];
        const float outNeed = needed_[at_];
        delay_[2 * at_] = l;
        delay_[2 * at_ + 1] = r;
        needed_[at_] = need;
        if (++at_ == n) at_ = 0;  // the ring steps on without a division a sample
        silentFrames_ = silent(l) && silent(r) ? std::min(silentFrames_ + 1, n) : 0;

        unlimitedFrames_ = need == 1.0f ? std::min(unlimitedFrames_ + 1, n + 1) : 0;
        // When neither the frame leaving nor any in the look-ahead needs limiting,
        // the least of them is 1 without looking (quiet music, as under a pause).
        const float target = unlimitedFrames_ > n ? 1.0f : std::min(outNeed, *std::min_element(needed_.begin(), needed_.end()));
        gain_ += (target - gain_) * (target < gain_ ? attack_ : release_);
        // What the smoothing has not reached yet is cut at once: the ceiling always holds.
        gain_ = std::min(gain_, outNeed);
        l = std::clamp(outL * gain_, -ceiling_, ceiling_);
        r = std::clamp(outR * gain_, -ceiling_, ceiling_);
    }
}

}  // namespace engine
