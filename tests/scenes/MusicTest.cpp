// The music: each world plays its own track, fading in as play starts and dying
// away when play ends or the player leaves, instead of stopping dead with the
// scene; the menu has its own track, by the same music switch.
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PrefStore.h"
#include "play/ColumnsController.h"
#include "scenes/Art.h"
#include "shell/RecordKeys.h"
#include "screens/UIController.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace huedrop::test {
namespace {

engine::AudioSource& music(GameHarness& h) { return h.component<engine::AudioSource>("BGM"); }

TEST(Music, FadesInAtTheStartAndOutOnceWhenPlayEnds) {
    GameHarness h;
    h.startLevel("0000");
    h.frame();
    EXPECT_TRUE(music(h).isPlaying());
    EXPECT_GT(music(h).fadeInSeconds, 0.5f);
    auto& columns = h.component<ColumnsController>("Columns");
    // Nothing taps: the columns fill up until one overflows.
    ASSERT_TRUE(h.runUntil([&] { return columns.gameover; }, 120.0));
    h.frame();
    EXPECT_EQ(music(h).fadeOutCount(), 1);
    EXPECT_FALSE(music(h).isPlaying());
    ASSERT_TRUE(h.runUntil([&] { return h.scene().name() == "GameOver"; }, 5.0));
}

TEST(Music, FadesOutWhenThePlayerLeavesForTheMenu) {
    GameHarness h;
    h.startLevel("0000");
    h.frame();
    h.component<UIController>("Canvas/UIController").loadMain();
    h.frame();
    EXPECT_EQ(music(h).fadeOutCount(), 1);
    h.frames(10);
    EXPECT_EQ(music(h).fadeOutCount(), 1) << "once";
}

TEST(Music, StaysSilentWhenSwitchedOff) {
    GameHarness h;
    engine::Prefs::setInt("music", 0);
    h.startLevel("0000");
    h.frame();
    h.component<UIController>("Canvas/UIController").loadMain();
    h.frames(3);
    EXPECT_EQ(music(h).playCount(), 0);
    EXPECT_EQ(music(h).fadeOutCount(), 0);
}

TEST(Music, EachWorldPlaysItsOwnStereoTrack) {
    std::vector<engine::AudioClipRef> heard;
    for (int theme = 0; theme < 4; ++theme) {
        SCOPED_TRACE("theme " + std::to_string(theme));
        GameHarness h;
        engine::Prefs::setInt(RecordKeys::theme, theme);
        h.startLevel("0000");
        h.frame();
        ASSERT_TRUE(music(h).isPlaying());
        const engine::AudioClipRef clip = music(h).clip;
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip, art::sound(art::musicOf(theme)));
        EXPECT_EQ(clip->channels, 2);
        EXPECT_TRUE(music(h).loop);
        for (const auto& other : heard) EXPECT_NE(clip, other) << "the same track as another world";
        heard.push_back(clip);
    }
}

engine::AudioSource& menuMusic(GameHarness& h) { return h.component<engine::AudioSource>("MenuMusic"); }

TEST(Music, TheMenuPlaysItsOwnTrackByTheMusicSwitchAndLetsItDieAwayWhenALevelOpens) {
    GameHarness h;
    h.load("Main");
    h.frame();
    EXPECT_FALSE(menuMusic(h).isPlaying()) << "the first frame is drawn before the track is taken";
    h.frame();
    ASSERT_TRUE(menuMusic(h).isPlaying());
    EXPECT_EQ(menuMusic(h).clip, art::sound(art::Sound::MenuMusic));
    EXPECT_EQ(menuMusic(h).kind, engine::AudioSource::Kind::Music);
    EXPECT_NE(menuMusic(h).clip, art::sound(art::musicOf(0)));

    // The menu's own button flips the one record: off stops it, on plays it again.
    h.click("Canvas/Sound");
    h.frames(3);
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::music, 1), 0);
    EXPECT_FALSE(menuMusic(h).isPlaying());
    EXPECT_EQ(menuMusic(h).fadeOutCount(), 1);
    h.frames(5);
    EXPECT_EQ(menuMusic(h).playCount(), 1) << "switched off, it stays off";
    h.click("Canvas/Sound");
    h.frames(3);
    EXPECT_TRUE(menuMusic(h).isPlaying());
    EXPECT_EQ(menuMusic(h).playCount(), 2);

    // Leaving for a level: the menu's track dies away once, the level's comes in.
    h.click("Canvas/Scroll-Snap/Theme 1/Level 1");
    h.frames(3);
    EXPECT_FALSE(menuMusic(h).isPlaying());
    EXPECT_EQ(menuMusic(h).fadeOutCount(), 2);
    ASSERT_TRUE(h.runUntil([&] { return h.scene().name() == "Game"; }, 5.0));
}

TEST(Music, TheMenuStaysSilentWhenTheMusicIsSwitchedOff) {
    GameHarness h;
    engine::Prefs::setInt(RecordKeys::music, 0);
    h.load("Main");
    h.frames(5);
    EXPECT_EQ(menuMusic(h).playCount(), 0);
}

}  // namespace
}  // namespace huedrop::test
