// The game's sounds through the one mixing rule: whatever plays at once, the
// output stays below -1 dBFS, and the everyday case needs no limiting at all.
#include "engine/audio/Mixer.h"
#include "scenes/Art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace huedrop::test {
namespace {

constexpr int rate = 44100;
const float minusOneDb = std::pow(10.0f, -1.0f / 20.0f);

float peakOver(engine::Mixer& mixer, double seconds, float* lowestLimiterGain = nullptr) {
    std::vector<std::int16_t> out(2048 * 2);
    float peak = 0, lowest = 1;
    for (int done = 0; done < int(seconds * rate); done += 2048) {
        mixer.mix(out.data(), 2048);
        for (std::int16_t s : out) peak = std::max(peak, std::abs(float(s)) / 32767.0f);
        lowest = std::min(lowest, mixer.limiterGain());
    }
    if (lowestLimiterGain) *lowestLimiterGain = lowest;
    return peak;
}

TEST(SoundMix, EverySoundOfTheGameAtOnceStaysBelowMinusOneDecibel) {
    engine::Mixer mixer(rate);
    // Every clip at full volume, all starting together, and then as many second
    // copies as there are voices left: more than any play can make (one music,
    // a landing and a break per column, a cue or two).
    for (int i = 0; i < art::soundCount; ++i) ASSERT_GE(mixer.play(art::sound(art::Sound(i)), false, 1.0f), 0);
    for (int i = 0; i < art::soundCount; ++i) mixer.play(art::sound(art::Sound(i)), false, 1.0f);
    const float peak = peakOver(mixer, 1.5);
    EXPECT_LT(peak, minusOneDb);
    EXPECT_GT(peak, 0.5f) << "the sounds were not heard";
}

TEST(SoundMix, ALandingAndABreakOverTheMusicNeedNoLimiting) {
    engine::Mixer mixer(rate);
    mixer.play(art::sound(art::Sound::Music), true, 0.8f);  // the play field's music volume
    mixer.play(art::sound(art::Sound::Land), false, 1.0f);
    mixer.play(art::sound(art::Sound::Break), false, 1.0f);  // a break comes with the landing that makes it
    float lowest = 0;
    EXPECT_LT(peakOver(mixer, 1.0, &lowest), minusOneDb);
    EXPECT_EQ(lowest, 1.0f) << "a single break over the music was turned down";
}

}  // namespace
}  // namespace huedrop::test
