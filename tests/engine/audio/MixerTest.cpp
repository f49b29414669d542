/*
 * Plays clips through a Mixer built for 44100 Hz and judges it by the 16-bit stereo frames that
 * mix() writes, by isPlaying() and by limiterGain(). Each test starts voices with play(), pulls
 * frames through run(), runStereo() or mix() itself, then compares them with levels worked out
 * from the clip, the volume and Mixer::masterGain. Time passes for a mixer only as frames are
 * pulled, so results don't depend on the machine's speed. Output lags input by
 * Mixer::lookaheadFrames, so checks on exact frames add that offset.
 */
#include "engine/audio/Limiter.h"
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr int rate = 44100;
const float minusOneDb = std::pow(10.0f, -1.0f / 20.0f);

// The returned handle points to a const clip, so a test that needs another channel count casts the
// const away before it plays the clip.
AudioClipRef clipOf(std::vector<std::int16_t> samples, int sampleRate = rate) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = sampleRate;
    clip->samples = std::move(samples);
    return clip;
}

// With a flat clip the output level shows the gain, fade or pan directly, whichever sample is
// being read.
AudioClipRef constant(int frames, std::int16_t value, int sampleRate = rate) {
    return clipOf(std::vector<std::int16_t>(std::size_t(frames), value), sampleRate);
}

// Mixes `frames` frames and returns the left channel as fractions of full scale.
std::vector<float> run(Mixer& mixer, int frames) {
    // Suits centred mono plays only: a panned or stereo one fails the comparison of the two sides
    // below and needs runStereo().
    std::vector<std::int16_t> out(std::size_t(frames) * 2);
    mixer.mix(out.data(), frames);
    std::vector<float> left;
    for (int f = 0; f < frames; ++f) {
        EXPECT_EQ(out[2 * std::size_t(f)], out[2 * std::size_t(f) + 1]) << "mono clips sound the same on both sides";
        left.push_back(float(out[2 * std::size_t(f)]) / 32767.0f);
    }
    return left;
}

float peakOf(const std::vector<float>& v) {
    float p = 0;
    for (float x : v) p = std::max(p, std::abs(x));
    return p;
}

TEST(Mixer, TheLoudestSumStaysBelowMinusOneDecibel) {
    // Every voice at full scale, in step and out of step: squares, clicks and
    // sudden jumps, the shapes a look-ahead limiter finds hardest.
    struct Case {
        const char* name;
        std::vector<std::int16_t> samples;
    };
    std::vector<Case> cases;
    Case square{"square", {}}, impulse{"impulses", {}}, step{"silence then full scale", {}};
    // One second of each shape. The square flips every 37 frames, the impulses stand 500 frames
    // apart, and the step jumps from zero to full negative scale halfway through.
    for (int i = 0; i < rate; ++i) {
        square.samples.push_back((i / 37) % 2 ? 32767 : -32768);
        impulse.samples.push_back(i % 500 == 0 ? 32767 : 0);
        step.samples.push_back(i < rate / 2 ? 0 : -32768);
    }
    cases = {square, impulse, step};
    for (const Case& c : cases) {
        Mixer mixer(rate);
        const AudioClipRef clip = clipOf(c.samples);
        // Looping voices never free themselves, so play() goes negative once all are taken. None
        // has been mixed yet, so all start on the same sample and add up fully.
        int voices = 0;
        while (mixer.play(clip, true, 1.0f) >= 0) ++voices;
        EXPECT_EQ(voices, Mixer::voiceCount);
        // Two seconds take the one-second clips through their loop point, where the step drops
        // back to silence and then jumps again.
        const float peak = peakOf(run(mixer, 2 * rate));
        EXPECT_LT(peak, minusOneDb) << c.name;
        // Without a lower bound, a mixer that put out silence would pass the check above.
        EXPECT_GT(peak, 0.8f) << c.name << ": limited far below the ceiling";
    }
}

TEST(Mixer, AQuietSoundPassesUnchangedButForTheMasterGainAndTheLookAhead) {
    Mixer mixer(rate);
    std::vector<std::int16_t> ramp;
    for (int i = 0; i < 2000; ++i) ramp.push_back(std::int16_t((i % 200) * 40 - 4000));  // within +-0.13 of full scale
    mixer.play(clipOf(ramp), false, 0.5f);
    const std::vector<float> out = run(mixer, 3000);
    // A stride of 97 against the ramp's period of 200 lands on different heights: frame 0 holds
    // -4000, frame 97 holds -120, frame 194 holds 3760.
    for (int i = 0; i < 2000; i += 97) {
        const float expected = float(ramp[std::size_t(i)]) / 32768.0f * 0.5f * Mixer::masterGain;
        EXPECT_NEAR(out[std::size_t(i + Mixer::lookaheadFrames)], expected, 2e-4f) << "frame " << i;
    }
    EXPECT_EQ(mixer.limiterGain(), 1.0f);
    // The clip's last frame, 1999, comes out at 1999 + lookaheadFrames, so everything looked at
    // here lies after it.
    EXPECT_EQ(peakOf(std::vector<float>(out.begin() + 2000 + Mixer::lookaheadFrames + 1, out.end())), 0.0f)
        << "the clip ended and nothing is left";
}

TEST(Mixer, EveryQuietSampleRoundsToTheNearestStepHalvesAwayFromZero) {
    // Every 16-bit value the limiter lets through untouched, at gains that put
    // the scaled samples on all sides of a rounding step.
    std::vector<std::int16_t> all;
    // The counter is an int because a 16-bit one could never exceed 32767 and end the loop.
    for (int v = -32768; v <= 32767; ++v) all.push_back(std::int16_t(v));
    for (const float volume : {1.0f, 0.7f, 0.5f, 0.123f}) {
        Mixer mixer(rate);
        mixer.play(clipOf(all), false, volume);
        // The extra frames push the clip's last samples out of the look-ahead.
        std::vector<std::int16_t> out((all.size() + Mixer::lookaheadFrames) * 2);
        mixer.mix(out.data(), int(out.size() / 2));
        ASSERT_EQ(mixer.limiterGain(), 1.0f) << "nothing here needs limiting";
        int wrong = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            // The comparison is exact, so the order of these float products matters: another order
            // could round differently and tip a value lying next to a half.
            const float sample = float(all[i]) * (1.0f / 32768.0f) * volume * Mixer::masterGain;
            const long expected = std::lround(sample * 32767.0f);
            const std::int16_t got = out[2 * (i + Mixer::lookaheadFrames)];
            // Every mismatch is counted, but only the first five are printed.
            if (got != expected && ++wrong <= 5) ADD_FAILURE() << "value " << all[i] << " at volume " << volume << ": " << got << ", not " << expected;
        }
        EXPECT_EQ(wrong, 0) << "at volume " << volume;
    }
}

TEST(Mixer, ALimitedToneKeepsItsShapeAndIsNotSquaredOff) {
    Mixer mixer(rate);
    std::vector<std::int16_t> tone;
    for (int i = 0; i < rate / 2; ++i) tone.push_back(std::int16_t(30000 * std::sin(2 * 3.14159265 * 220 * i / rate)));
    for (int k = 0; k < 3; ++k) mixer.play(clipOf(tone), false, 1.0f);
    const std::vector<float> out = run(mixer, rate / 2);
    EXPECT_LT(peakOf(out), minusOneDb);
    // Read at the end of the run while the tone still plays, then applied to frames from 0.2 s to
    // 0.4 s. That works only because the gain holds steady under a constant tone.
    const float gain = mixer.limiterGain();
    EXPECT_LT(gain, 0.6f);
    // Once settled, the output is the sum turned down, a sine still: a hard
    // clip would flatten every crest at the ceiling.
    float worst = 0;
    for (int i = rate / 5; i < rate * 2 / 5; ++i) {
        const float sum = 3.0f * float(tone[std::size_t(i)]) / 32768.0f * Mixer::masterGain;
        worst = std::max(worst, std::abs(out[std::size_t(i + Mixer::lookaheadFrames)] - gain * sum));
    }
    EXPECT_LT(worst, 0.01f);
}

TEST(Mixer, FadesRiseFromAndFallToSilenceAndAFadedPlayEnds) {
    Mixer mixer(rate);
    const int ticket = mixer.play(constant(rate * 4, 8000), true, 1.0f, 0.5f);
    std::vector<float> out = run(mixer, rate);
    const std::size_t la = Mixer::lookaheadFrames;
    const float full = 8000.0f / 32768.0f * Mixer::masterGain;
    EXPECT_LT(out[la + 10], full * 0.01f) << "starts near silence";
    // 11025 frames into a fade of 22050.
    EXPECT_NEAR(out[la + rate / 4], full * 0.5f, 0.01f) << "halfway up after a quarter second";
    EXPECT_NEAR(out[std::size_t(rate) - 1], full, 1e-3f);

    mixer.fadeOut(ticket, 0.25f);
    EXPECT_TRUE(mixer.isPlaying(ticket)) << "still sounding while it fades";
    out = run(mixer, rate / 2);
    // The fade lasts 11025 frames and this is about 5512 into it. The offset is needed again
    // because the block opens with sound mixed before the fade began.
    EXPECT_NEAR(out[la + rate / 8], full * 0.5f, 0.01f);
    EXPECT_FALSE(mixer.isPlaying(ticket));
    EXPECT_EQ(out.back(), 0.0f);
}

TEST(Mixer, ClipsOfAnotherRatePlayForTheirOwnLength) {
    Mixer mixer(rate);
    const int ticket = mixer.play(constant(22050 / 10, 10000, 22050), false, 1.0f);  // a tenth of a second
    // 2205 frames at 22050 Hz last 4410 output frames. This stops at 4360 and the next run reaches
    // 4460; a mixer that ignored the clip's rate would be done by 2205.
    run(mixer, rate / 10 - 50);
    EXPECT_TRUE(mixer.isPlaying(ticket));
    run(mixer, 100);
    EXPECT_FALSE(mixer.isPlaying(ticket));
}

TEST(Mixer, AStaleTicketNeverReachesThePlayNowOnItsVoice) {
    Mixer mixer(rate);
    const AudioClipRef clip = constant(rate, 1000);
    std::vector<int> first;
    for (int i = 0; i < Mixer::voiceCount; ++i) first.push_back(mixer.play(clip, false, 1.0f));
    EXPECT_EQ(mixer.play(clip, false, 1.0f), -1) << "every voice is busy";
    for (int t : first) mixer.stop(t);
    const int now = mixer.play(clip, false, 1.0f);
    ASSERT_GE(now, 0);
    for (int t : first) {
        mixer.stop(t);
        mixer.fadeOut(t, 0.0f);
    }
    EXPECT_TRUE(mixer.isPlaying(now));
    // Just one voice is taken by now, so these refusals come from the clip and not from a lack of
    // voices.
    EXPECT_EQ(mixer.play(nullptr, false, 1.0f), -1);
    EXPECT_EQ(mixer.play(clipOf({}), false, 1.0f), -1);
}

// Mixes `frames` frames and returns both channels, as fractions of full scale.
std::pair<std::vector<float>, std::vector<float>> runStereo(Mixer& mixer, int frames) {
    std::vector<std::int16_t> out(std::size_t(frames) * 2);
    mixer.mix(out.data(), frames);
    std::pair<std::vector<float>, std::vector<float>> sides;
    for (int f = 0; f < frames; ++f) {
        sides.first.push_back(float(out[2 * std::size_t(f)]) / 32767.0f);
        sides.second.push_back(float(out[2 * std::size_t(f) + 1]) / 32767.0f);
    }
    return sides;
}

TEST(Mixer, APanTurnsDownTheFarSideOnlyAndAStereoClipKeepsItsSides) {
    struct Case {
        const char* name;
        float pan;
        float left, right;  // the expected share of the centred level on each side
    };
    const Case cases[] = {
        {"centre", 0.0f, 1.0f, 1.0f},   {"half left", -0.5f, 1.0f, 0.5f}, {"right", 1.0f, 0.0f, 1.0f},
        {"past the right", 4.0f, 0.0f, 1.0f}, {"not a number", std::nanf(""), 1.0f, 1.0f},
    };
    // A centred mono clip has this full level on both sides, so panning lowers one side and never
    // raises the other.
    const float full = 8000.0f / 32768.0f * Mixer::masterGain;
    for (const Case& c : cases) {
        Mixer mixer(rate);
        mixer.play(constant(1000, 8000), false, 1.0f, 0.0f, c.pan);
        const auto [left, right] = runStereo(mixer, 600);
        // Frame 500 lies beyond the look-ahead delay and before the clip's end at 1000.
        EXPECT_NEAR(left[500], full * c.left, 1e-3f) << c.name;
        EXPECT_NEAR(right[500], full * c.right, 1e-3f) << c.name;
    }
    // A stereo clip: left and right differ, and a loop wraps on whole frames, never swapping them.
    Mixer mixer(rate);
    std::vector<std::int16_t> frames;
    // 2000 mixed frames pass the end of this 333-frame loop six times. A wrap off by one sample
    // would put -3000 on the left.
    for (int i = 0; i < 333; ++i) {
        frames.push_back(6000);
        frames.push_back(-3000);
    }
    auto clip = clipOf(frames);
    std::const_pointer_cast<AudioClip>(clip)->channels = 2;
    EXPECT_EQ(clip->frames(), 333u);
    mixer.play(clip, true, 1.0f);
    const auto [left, right] = runStereo(mixer, 2000);
    for (int i = Mixer::lookaheadFrames; i < 2000; i += 7) {
        ASSERT_NEAR(left[std::size_t(i)], 6000.0f / 32768.0f * Mixer::masterGain, 1e-3f) << "frame " << i;
        ASSERT_NEAR(right[std::size_t(i)], -3000.0f / 32768.0f * Mixer::masterGain, 1e-3f) << "frame " << i;
    }
    // Three samples on three channels make one whole frame, and voices are free, so the channel
    // count is what gets it refused.
    auto odd = clipOf({1, 2, 3});
    std::const_pointer_cast<AudioClip>(odd)->channels = 3;
    EXPECT_EQ(mixer.play(odd, false, 1.0f), -1) << "only mono and stereo clips play";
}

}  // namespace
}  // namespace engine
