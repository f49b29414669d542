// The first-play guide: when it comes, how play waits behind it, and what ends it.
#include "ScreenChecks.h"

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "screens/FirstPlayGuide.h"
#include "screens/MainController.h"
#include "screens/UIController.h"
#include "shell/FirstPlay.h"
#include "shell/RecordKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace huedrop::test {
namespace {

// Opens levels through real scene changes, then reads the guide's step, the clock's scale, the
// stored guideSeen record and the logged guide events. The time scale is 0 while the guide shows,
// which holds the blocks and the countdown; the third move or one back key sets it to 1 again and
// stores guideSeen as 1. SetUp must allow the guide before a level opens, and the level must be
// reached through the menu, because a level started directly does not bring it.
class Guide : public ScreenTest {
protected:
    // A person's run: the guide may come.
    void SetUp() override { FirstPlay::guideAllowed = true; }

    // Opens a level from the menu as its button does, and waits for the play field.
    void openFromMenu(const std::string& levelId) {
        h().load("Main");
        h().frame();
        h().component<MainController>("Canvas").loadGame(levelId);
        ASSERT_TRUE(waitForScene(h(), "Game"));
        h().frame();
    }
    FirstPlayGuide& guide() { return h().component<FirstPlayGuide>("Guide"); }
    UIController& pause() { return h().component<UIController>("Canvas/UIController"); }
    // Lists the guide's events in order, true for showing and false for ending, so a run read to
    // its end gives true, false.
    std::vector<bool> guideEvents() {
        std::vector<bool> out;
        for (auto& e : h().events("guide")) out.push_back(e["shown"].get<bool>());
        return out;
    }
    // Taps the guide's button through every step.
    void tapThrough() {
        // One click for each of the three steps; the third ends the guide.
        for (int i = 0; i < 3; ++i) {
            h().click("Guide/Overlay/NextButton");
            h().frames(2);
        }
    }
};

TEST_F(Guide, TheFirstOpeningOfLevelOneShowsItWhilePlayWaits) {
    openFromMenu("0000");
    ASSERT_TRUE(guide().showing());
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    EXPECT_EQ(guideEvents(), (std::vector<bool>{true}));
    // Blocks may already have spawned when the guide comes, so the count is compared with itself
    // five seconds later and not with zero.
    const std::size_t spawns = h().events("spawn").size();
    h().seconds(5.0);
    EXPECT_TRUE(h().events("land").empty()) << "nothing falls behind the guide";
    EXPECT_TRUE(h().events("countdown").empty());
    EXPECT_EQ(h().events("spawn").size(), spawns);
    EXPECT_FALSE(pause().paused) << "the guide is not the pause overlay";
}

TEST_F(Guide, TapsStepThroughItAndTheLastOneStartsPlay) {
    openFromMenu("0000");
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(guide().showing());
        EXPECT_EQ(guide().step(), step);
        // Exactly one step is active at a time: at step 1 the object Step 2 is on, while Step 1
        // and Step 3 are off.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(h().object("Guide/Overlay/Card/Step " + std::to_string(k + 1)).activeSelf(), k == step);
        // A tap anywhere moves on, as the button does.
        h().tap(20.0f, 20.0f);
        h().frames(2);
    }
    EXPECT_FALSE(guide().showing());
    EXPECT_FALSE(h().object("Guide/Overlay").activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::guideSeen), 1);
    EXPECT_EQ(guideEvents(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(h().events("recolor").empty()) << "the taps that read the guide recolour nothing";
    EXPECT_TRUE(h().runUntil([&] { return !h().events("land").empty(); }, 10.0)) << "play runs";
}

TEST_F(Guide, TheBackKeyDismissesItAtOnceWithoutPausing) {
    openFromMenu("0000");
    // The guide is still on its first step here, so this shows that back ends it whole and does
    // not just move one step on.
    h().back();
    h().frame();
    EXPECT_FALSE(guide().showing());
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(pause().paused);
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::guideSeen), 1);
    // The next back key is the play's again.
    h().back();
    h().frame();
    EXPECT_TRUE(pause().paused);
}

TEST_F(Guide, AnyKeyMovesOnAndLosingTheFocusDoesNotPauseBeneathIt) {
    openFromMenu("0000");
    h().key();
    h().frame();
    EXPECT_EQ(guide().step(), 1);
    // Enter can count both as a key and as a press of the button. Handled twice, it would go from
    // step 1 past step 2 and end the guide.
    h().enter();
    h().frame();
    EXPECT_EQ(guide().step(), 2) << "Enter moves on once";
    engine::Input& input = engine::Input::current();
    // The focus loss is fed in by hand: beginFrame comes first, so that the loss belongs to the
    // input of the frame the loop runs next.
    input.beginFrame();
    input.loseFocus();
    engine::Engine::loop().frame(h().frameTime());
    EXPECT_FALSE(pause().paused);
    // The guide stands on its last step, so this third move ends it.
    h().navigate(engine::Input::Navigation::Next);
    h().frame();
    EXPECT_FALSE(guide().showing());
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
}

TEST_F(Guide, ComesOnlyWhenItsMomentIs) {
    struct Case {
        const char* name;
        bool allowed;
        int seen;  // the record; -1 absent
        const char* level;
        bool fromMenu;
        bool shows;
    };
    // The rows that expect no guide each differ from the first row in one field, so a failure
    // points at one condition. A stored 0 counts like an absent record, which is how the guide can
    // be asked for again.
    const Case cases[] = {
        {"first play of Level 1", true, -1, "0000", true, true},
        {"seen before", true, 1, "0000", true, false},
        {"asked for again", true, 0, "0000", true, true},
        {"another level", true, -1, "0001", true, false},
        {"the first endless level", true, -1, "0010", true, false},
        {"headless, or a replay or the bot", false, -1, "0000", true, false},
        {"a level given at the start", true, -1, "0000", false, false},
    };
    for (const Case& c : cases) {
        // Starts over before the switch and the record are set, so that no case sees the record
        // left by the one before it.
        fresh();
        FirstPlay::guideAllowed = c.allowed;
        // The case -1 writes nothing, because an absent key must be tested apart from a stored 0.
        if (c.seen >= 0) engine::Prefs::setInt(RecordKeys::guideSeen, c.seen);
        if (c.fromMenu) {
            openFromMenu(c.level);
        } else {
            h().startLevel(c.level);
            h().frame();
        }
        EXPECT_EQ(guide().showing(), c.shows) << c.name;
        EXPECT_EQ(engine::Time::timeScale(), c.shows ? 0.0 : 1.0) << c.name;
        EXPECT_EQ(h().events("guide").size(), c.shows ? 1u : 0u) << c.name;
    }
}

TEST_F(Guide, SeenOnceItStaysAwayUntilTheSettingsBringItBack) {
    openFromMenu("0000");
    tapThrough();
    ASSERT_FALSE(guide().showing());
    openFromMenu("0000");
    EXPECT_FALSE(guide().showing()) << "the second opening";
    // Restart and the results' next or restart are not an opening from the menu.
    h().click("Canvas/PauseButton");
    h().frames(2);
    h().click("Canvas/pausePanel/RestartButton");
    h().frames(2);
    // The scene is called Game before and after a restart, so its name cannot show the change. The
    // events are counted instead: Main, Game, Main, Game, and the restarted Game as the fifth.
    ASSERT_TRUE(h().runUntil([&] { return h().events("scene").size() >= 5; }, 3.0));
    h().frame();
    EXPECT_FALSE(guide().showing());

    h().load("Main");
    h().frame();
    h().click("Canvas/SettingsButton");
    h().frames(2);
    h().click("Settings/Panel/Card/GuideButton");
    h().frames(2);
    h().back();
    h().frame();
    h().component<MainController>("Canvas").loadGame("0000");
    ASSERT_TRUE(waitForScene(h(), "Game"));
    h().frame();
    EXPECT_TRUE(guide().showing()) << "shown again, the next time Level 1 is opened";
}

}  // namespace
}  // namespace huedrop::test
