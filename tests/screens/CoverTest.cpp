// The cross-fade cover the screens share: it clears when a scene opens and
// closes over the scene change's wait, in step with the game clock.
#include "ScreenChecks.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "screens/MainController.h"

#include <gtest/gtest.h>

namespace huedrop::test {
namespace {

// Follows the alpha of the GameManager's Transition group through game time: 1 right after a load,
// 0 half a second later, and climbing again once another scene is asked for. The old scene stays
// current while the cover closes, so both tests also check the scene's name during the wait.
float coverAlpha(GameHarness& h) { return h.component<engine::CanvasGroup>("GameManager/Transition").alpha; }

TEST(Cover, ClearsWhenTheMenuOpensAndClosesOverTheChangeToALevel) {
    GameHarness h;
    engine::Prefs::setInt("theme", 1);
    h.load("Main");
    EXPECT_EQ(coverAlpha(h), 1.0f) << "a scene opens under its cover";
    EXPECT_TRUE(h.object("GameManager/Transition").activeSelf()) << "the GameManager keeps its transition child";
    auto& cover = h.component<engine::Image>("GameManager/Transition/Cover");
    EXPECT_EQ(cover.sprite, h.component<GameManager>("GameManager").backgrounds[1]);
    EXPECT_EQ(cover.color, engine::Color::white());
    h.seconds(0.5);
    EXPECT_EQ(coverAlpha(h), 0.0f);

    h.component<MainController>("Canvas").loadGame("0000");
    h.seconds(0.5);
    // Half of the one-second change has passed, so the alpha is near 0.5; the wide band leaves
    // room for frame rounding.
    EXPECT_GT(coverAlpha(h), 0.3f);
    EXPECT_LT(coverAlpha(h), 0.7f);
    EXPECT_EQ(h.scene().name(), "Main");
    ASSERT_TRUE(waitForScene(h, "Game"));
}

// The time of a scene's first frame went on making it (on a window, its labels,
// pictures and the driver's code), not on showing it: that frame shows the
// cover whole, however long it was, and the fade-out starts from it.
TEST(Cover, TheFirstFrameOfASceneShowsItsCoverWholeAndTheFadeStartsAfterIt) {
    GameHarness::Options options;
    options.frameTime = 0.1;
    GameHarness h(options);
    h.load("Main");
    h.frame();
    EXPECT_EQ(coverAlpha(h), 1.0f);
    h.frame();
    EXPECT_NEAR(coverAlpha(h), 0.75f, 1e-4f) << "a quarter of the 0.4 s fade-out in a frame of 0.1 s";
    h.frames(3);
    EXPECT_EQ(coverAlpha(h), 0.0f);
}

TEST(Cover, HoldsStillWithThePausedClock) {
    GameHarness h;
    h.load("Main");
    h.seconds(0.5);
    h.component<GameManager>("GameManager").LoadLevel("GameOver");
    h.seconds(0.5);
    const float half = coverAlpha(h);
    engine::Time::setTimeScale(0);
    h.seconds(2.0);
    EXPECT_EQ(coverAlpha(h), half);
    EXPECT_EQ(h.scene().name(), "Main");
    engine::Time::setTimeScale(1);
    // Half a second was spent before the freeze, so 0.6 is enough only if the wait resumes where
    // it stopped.
    EXPECT_TRUE(waitForScene(h, "GameOver", 0.6)) << "the rest of the wait";
}

}  // namespace
}  // namespace huedrop::test
