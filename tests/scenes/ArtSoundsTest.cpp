// The game's sounds, made ahead on a worker while the menu shows: what a scene
// gets is what the makers make, made once, whichever thread got there first.
#include "scenes/Art.h"
#include "scenes/ArtParts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace huedrop::test {
namespace {

constexpr int soundCount = art::soundCount;

// The worker starts, and every sound is asked for at once: the music while the
// worker is most likely still making it, the others before or after it reaches them.
TEST(ArtSounds, MadeAheadTheyAreTheMakersSoundsSampleForSampleAndMadeOnce) {
    art::makeSoundsAhead();
    art::makeSoundsAhead();  // a second start changes nothing
    std::vector<engine::AudioClipRef> first;
    for (int i = 0; i < soundCount; ++i) first.push_back(art::sound(art::Sound(i)));
    for (int i = 0; i < soundCount; ++i) {
        SCOPED_TRACE("sound " + std::to_string(i));
        const engine::AudioClipRef fresh = art::make::sound(art::Sound(i));
        const engine::AudioClipRef& got = first[std::size_t(i)];
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->name, fresh->name);
        EXPECT_EQ(got->sampleRate, fresh->sampleRate);
        EXPECT_TRUE(got->samples == fresh->samples) << got->samples.size() << " samples against " << fresh->samples.size();
        EXPECT_EQ(art::sound(art::Sound(i)), got) << "made again";
    }
    EXPECT_EQ(first[std::size_t(art::Sound::Music)]->name, "music");
    EXPECT_EQ(first[std::size_t(art::Sound::Land)]->name, "landing");
}

TEST(ArtSounds, OneOutsideTheListIsMadeAsTheMakerMakesIt) {
    const engine::AudioClipRef odd = art::sound(art::Sound(soundCount + 3));
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(odd->samples == art::make::sound(art::Sound(soundCount + 3))->samples);
}

#if GTEST_HAS_DEATH_TEST
// Quitting while the worker still makes the music ends the process cleanly: the
// sounds it works on are not taken from under it.
TEST(ArtSoundsDeathTest, EndingTheProcessWhileTheyAreMadeEndsItCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            art::makeSoundsAhead();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
}  // namespace huedrop::test
