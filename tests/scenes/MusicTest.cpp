// The play field's music: it fades in as play starts and dies away when play
// ends or the player leaves, instead of stopping dead with the scene.
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PrefStore.h"
#include "play/ColumnsController.h"
#include "screens/UIController.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace huedrop::test
