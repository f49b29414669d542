// The whole loop once, through the controls a player uses: the menu, Level 1,
// a play to its end, the results, the next level, and back to the menu.
#include "ScreenChecks.h"

#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/MainController.h"
#include "screens/UIController.h"

#include <gtest/gtest.h>

namespace huedrop::test {
namespace {

TEST(GameLoop, MenuLevelResultsNextAndBackToTheMenu) {
    GameHarness h;
    engine::Prefs::setInt("0000", 2);  // one star from an earlier run, so Level 2 is open
    h.load("Main");
    h.frame();
    ASSERT_TRUE(isOpen(h, 0, 1));

    h.click(levelPath(0, 0));
    ASSERT_TRUE(waitForScene(h, "Game"));
    EXPECT_EQ(GameManager::levelParameters->at("level"), "0000");

    // Twelve blocks fall without a tap; the countdown ends the play.
    ASSERT_TRUE(waitForScene(h, "GameOver", 600.0)) << "the play did not end";
    ASSERT_EQ(h.events("gameover").size(), 1u);
    EXPECT_EQ(h.component<engine::Text>("Canvas/Card/Finite/levelText").text, "LEVEL 1");
    EXPECT_TRUE(h.object("Canvas/Card/Finite/Stars").child(0).activeSelf()) << "the stored best still earns its star";
    ASSERT_TRUE(h.component<engine::Button>("Canvas/NextButton").interactable);

    h.frame();
    h.click("Canvas/NextButton");
    ASSERT_TRUE(waitForScene(h, "Game"));
    EXPECT_EQ(GameManager::levelParameters->at("level"), "0001");
    EXPECT_EQ(GameManager::levelParameters->count("score"), 0u);

    h.frames(30);
    h.back();
    h.frame();
    EXPECT_TRUE(h.component<UIController>("Canvas/UIController").paused);
    h.back();
    ASSERT_TRUE(waitForScene(h, "Main"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_GE(h.component<MainController>("Canvas").stars, 1);
    EXPECT_EQ(h.errorCount(), 0);
}

}  // namespace
}  // namespace huedrop::test
