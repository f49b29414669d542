#include "engine/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr int rate = 44100;
constexpr float ceiling = 0.84f;
constexpr int lookahead = 96;
constexpr float release = 0.08f;

// The limiter as it runs without any pass-through: every frame through the
// look-ahead, the gain stepped on each. What comes out of Limiter must match it bit for bit.
class FrameByFrameLimiter {
public:
    FrameByFrameLimiter()
        : delay_(std::size_t(lookahead) * 2, 0.0f), needed_(std::size_t(lookahead), 1.0f) {
        attack_ = 1.0f - std::exp(-3.0f / float(needed_.size()));
        release_ = 1.0f - std::exp(-1.0f / (release * float(rate)));
    }

    void process(float* stereo, int frames) {
        const std::size_t n = needed_.size();
        for (int f = 0; f < frames; ++f) {
            float& l = stereo[2 * f];
            float& r = stereo[2 * f + 1];
            const float peak = std::max(std::abs(l), std::abs(r));
            const float need = peak > ceiling ? ceiling / peak : 1.0f;
            const float outL = delay_[2 * at_], outR = delay_[2 * at_ + 1];
            const float outNeed = needed_[at_];
            delay_[2 * at_] = l;
            delay_[2 * at_ + 1] = r;
            needed_[at_] = need;
            at_ = (at_ + 1) % n;
            const float target = std::min(outNeed, *std::min_element(needed_.begin(), needed_.end()));
            gain_ += (target - gain_) * (target < gain_ ? attack_ : release_);
            gain_ = std::min(gain_, outNeed);
            l = std::clamp(outL * gain_, -ceiling, ceiling);
            r = std::clamp(outR * gain_, -ceiling, ceiling);
        }
    }
    float gain() const { return gain_; }

private:
    float attack_, release_;
    float gain_ = 1.0f;
    std::vector<float> delay_, needed_;
    std::size_t at_ = 0;
};

// Appends `seconds` of a tone (stereo, the right a little quieter) or of silence.
void tone(std::vector<float>& out, float seconds, float amplitude, float hz) {
    const int frames = int(seconds * float(rate));
    for (int f = 0; f < frames; ++f) {
        const float s = amplitude * std::sin(6.2831853f * hz * float(f) / float(rate));
        out.push_back(s);
        out.push_back(0.9f * s);
    }
}
void silence(std::vector<float>& out, float seconds, float zero = 0.0f) {
    out.insert(out.end(), std::size_t(seconds * float(rate)) * 2, zero);
}

// Sounds as a game plays them: loud ones that need limiting, quiet ones that
// do not, gaps long enough for the limiter to settle and gaps that are not,
// a lone click after a long silence, and stretches of negative zero.
std::vector<float> aSequenceOfSounds() {
    std::vector<float> s;
    silence(s, 0.3f);
    tone(s, 0.2f, 1.6f, 440.0f);  // limited hard
    silence(s, 1.5f);             // the gain comes all the way back
    tone(s, 0.3f, 0.3f, 660.0f);  // never limited
    silence(s, 0.001f);           // shorter than the look-ahead
    tone(s, 0.05f, 1.0f, 220.0f);
    silence(s, 1.2f);
    s.push_back(0.95f);  // one click over the ceiling
    s.push_back(0.0f);
    silence(s, 1.2f);
    silence(s, 0.5f, -0.0f);
    tone(s, 0.1f, 0.5f, 880.0f);
    silence(s, 1.0f);
    return s;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(Limiter, SilenceAfterSoundsComesOutBitForBitAsFrameByFrame) {
    const std::vector<float> input = aSequenceOfSounds();
    const int totalFrames = int(input.size() / 2);
    FrameByFrameLimiter reference;
    std::vector<float> expected = input;
    reference.process(expected.data(), totalFrames);

    // Blocks as sound devices ask for them, and odd sizes that end mid-gap.
    for (const int block : {1, 97, 512, 1024, 4096}) {
        Limiter limiter(ceiling, lookahead, release, rate);
        std::vector<float> got = input;
        bool passedThrough = false;
        for (int at = 0; at < totalFrames; at += block) {
            passedThrough = passedThrough || limiter.settled();
            limiter.process(got.data() + 2 * std::size_t(at), std::min(block, totalFrames - at));
        }
        EXPECT_TRUE(passedThrough) << "block " << block << ": the long gaps never settled the limiter";
        EXPECT_TRUE(sameBits(got, expected)) << "block " << block;
        EXPECT_EQ(limiter.gain(), reference.gain()) << "block " << block;
    }
}

TEST(Limiter, SettlesOnlyOnceTheLookAheadIsSilentAndTheGainIsBack) {
    Limiter limiter(ceiling, lookahead, release, rate);
    EXPECT_FALSE(limiter.settled()) << "nothing has gone through the look-ahead yet";
    std::vector<float> quiet;
    silence(quiet, 0.01f);
    limiter.process(quiet.data(), int(quiet.size() / 2));
    EXPECT_TRUE(limiter.settled());

    std::vector<float> loud;
    tone(loud, 0.1f, 2.0f, 440.0f);
    limiter.process(loud.data(), int(loud.size() / 2));
    EXPECT_FALSE(limiter.settled()) << "the tone is still in the look-ahead";

    std::vector<float> gap;
    silence(gap, 0.05f);
    limiter.process(gap.data(), int(gap.size() / 2));
    EXPECT_FALSE(limiter.settled()) << "the gain is still coming back, gain " << limiter.gain();

    std::vector<float> negativeZero;
    silence(negativeZero, 2.0f, -0.0f);
    limiter.process(negativeZero.data(), int(negativeZero.size() / 2));
    EXPECT_FALSE(limiter.settled()) << "-0 in the look-ahead would not come out as +0";

    std::vector<float> rest;
    silence(rest, 2.0f);
    limiter.process(rest.data(), int(rest.size() / 2));
    ASSERT_TRUE(limiter.settled());
    EXPECT_LT(limiter.gain(), 1.0f) << "back as far as it goes, which after limiting stays a hair below 1";

    const float gain = limiter.gain();
    std::vector<float> more;
    silence(more, 0.5f);
    limiter.process(more.data(), int(more.size() / 2));
    EXPECT_TRUE(std::all_of(more.begin(), more.end(), [](float x) { return std::signbit(x) == false && x == 0.0f; }));
    EXPECT_TRUE(limiter.settled());
    EXPECT_EQ(limiter.gain(), gain);
}

}  // namespace
}  // namespace engine
