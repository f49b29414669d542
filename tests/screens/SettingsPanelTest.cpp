// The settings panel on the menu and over the pause overlay: its switches and
// their records, the music switch in step with the menu's button, the guide
// brought back, the progress reset, the back key and the keyboard.
#include "ScreenChecks.h"

#include "engine/app/BufferScale.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Haptics.h"
#include "engine/prefs/PrefFileFormat.h"
#include "engine/time/Clock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "play/ColumnsController.h"
#include "screens/MainController.h"
#include "screens/SettingsController.h"
#include "screens/UIController.h"
#include "shell/RecordKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace huedrop::test {
namespace {

using Switch = Settings::Switch;

// Root of the panel in the scene tree. The menu tests and the pause tests build their paths on it,
// so the panel has to sit at this same path in both scenes.
const char* panelPath = "Settings/Panel";
// A row is found by its object name, spaces included: "Sound effects" gives
// "Settings/Panel/Card/Sound effects/Switch". Renaming a row in the scene therefore breaks these
// lookups.
std::string switchPath(const std::string& row) { return std::string(panelPath) + "/Card/" + row + "/Switch"; }

// Drives the panel from the menu scene. No test opens the panel on load: each calls openMenu first
// and then presses the gear, so records can be set up before either of them reads anything.
class SettingsPanel : public ScreenTest {
protected:
    // Stores the records before loading the scene, so the menu starts up with them in place.
    // Setting them after the load would test a change under a running menu instead.
    void openMenu(const Records& records = {}) {
        for (auto& [key, value] : records) engine::Prefs::setInt(key, value);
        h().load("Main");
        h().frame();
    }
    SettingsController& settings() { return h().component<SettingsController>("Settings"); }
    MainController& menu() { return h().component<MainController>("Canvas"); }
    // Two frames run after the click, so the checks that follow see the state once the press has
    // been handled and the screen has caught up.
    void clickAndSettle(const std::string& path) {
        h().click(path);
        h().frames(2);
    }
    // Reads the word the player sees, not the record behind it. Tests check the two separately,
    // since a switch could store the right value and still show the old word.
    std::string stateOf(const std::string& row) {
        return h().component<engine::Text>(switchPath(row) + "/State").plainText();
    }
    bool panelShown() { return h().object(panelPath).activeSelf(); }
    bool questionShown() { return h().object(std::string(panelPath) + "/Confirmation").activeSelf(); }
};

TEST_F(SettingsPanel, TheGearOpensItAndEverySwitchShowsItsDefault) {
    openMenu();
    EXPECT_FALSE(panelShown());
    clickAndSettle("Canvas/SettingsButton");
    EXPECT_TRUE(panelShown());
    EXPECT_FALSE(questionShown());
    EXPECT_EQ(stateOf("Music"), "ON");
    EXPECT_EQ(stateOf("Sound effects"), "ON");
    EXPECT_EQ(stateOf("Shapes on blocks"), "ON");
    EXPECT_EQ(stateOf("Reduced motion"), "OFF");
    EXPECT_TRUE(h().events("record").empty()) << "opening writes nothing";
}

// Presses each switch twice and checks record and word after both presses, so a switch that only
// works in one direction fails.
TEST_F(SettingsPanel, EachSwitchWritesItsOwnRecordOnlyAndShowsIt) {
    struct Case {
        const char* row;
        const std::string* key;
        // Three rows start on, so their records go 0 and then 1. Reduced motion starts off and
        // runs the other way, 1 and then 0.
        int first, second;  // the record after one press, and after another
    };
    const Case cases[] = {
        {"Music", &RecordKeys::music, 0, 1},
        {"Sound effects", &RecordKeys::sounds, 0, 1},
        {"Shapes on blocks", &RecordKeys::glyphs, 0, 1},
        {"Reduced motion", &RecordKeys::reducedMotion, 1, 0},
    };
    for (const Case& c : cases) {
        // Every row starts over with default records and an empty event list. The counts of 1 and
        // 2 further down depend on it: they cover this row's two presses and nothing from the row
        // before.
        fresh();
        openMenu();
        clickAndSettle("Canvas/SettingsButton");
        clickAndSettle(switchPath(c.row));
        auto records = h().events("record");
        // This has to stop the test on failure, because the next lines index records[0].
        ASSERT_EQ(records.size(), 1u) << c.row;
        EXPECT_EQ(records[0]["key"], *c.key) << c.row;
        EXPECT_EQ(records[0]["value"], c.first) << c.row;
        EXPECT_EQ(stateOf(c.row), c.first == 1 ? "ON" : "OFF") << c.row;
        clickAndSettle(switchPath(c.row));
        // The fallback of -1 matches neither expected value, so a record that was never stored
        // cannot pass for a 0.
        EXPECT_EQ(engine::Prefs::getInt(*c.key, -1), c.second) << c.row;
        EXPECT_EQ(stateOf(c.row), c.second == 1 ? "ON" : "OFF") << c.row;
        EXPECT_EQ(h().events("record").size(), 2u) << c.row << ": no other record changed";
        EXPECT_TRUE(panelShown()) << "a switch leaves the panel open";
    }
}

// A device that vibrates when told it can.
class FakeHaptics final : public engine::Haptics {
public:
    // Flipped between the two cases while the same object stays installed, so one fake plays both
    // kinds of device.
    bool can = false;
    bool available() const override { return can; }
    void vibrate(int) override {}
};

// Runs the same steps on a device that vibrates and on one that does not. The first must store 0
// on a press; the second must show OFF with a reason, ignore the press and stay out of the
// keyboard's order.
TEST_F(SettingsPanel, TheVibrationSwitchWorksWhereTheDeviceVibratesAndSaysWhyNotElsewhere) {
    FakeHaptics haptics;
    engine::Haptics::use(&haptics);
    // Uninstalls the fake however the test ends, including an early return from a failed ASSERT.
    // It is declared after haptics and so destroyed before it, which means the global pointer is
    // cleared while the fake still exists.
    struct Restore {
        ~Restore() { engine::Haptics::use(nullptr); }
    } restore;
    struct Case {
        bool can;
        const char* shown;           // the switch at first (the record holds its default)
        const char* note;            // under the row's word
        int recordsAfterAPress;
    };
    for (const Case& c : {Case{true, "ON", "", 1}, Case{false, "OFF", "Not on this device", 0}}) {
        // Set before the menu is loaded, so the panel finds the right answer whenever it asks.
        haptics.can = c.can;
        fresh();
        openMenu();
        clickAndSettle("Canvas/SettingsButton");
        EXPECT_EQ(stateOf("Vibration"), c.shown) << c.can;
        EXPECT_EQ(h().component<engine::Text>(std::string(panelPath) + "/Card/Vibration/Note").plainText(), c.note) << c.can;
        clickAndSettle(switchPath("Vibration"));
        const auto records = h().events("record");
        // Expects 1 record where the device vibrates and 0 elsewhere. The branch below reads
        // records[0] only in the first case, where this check has proved it exists.
        ASSERT_EQ(int(records.size()), c.recordsAfterAPress) << c.can;
        if (c.can) {
            EXPECT_EQ(records[0]["key"], RecordKeys::vibration);
            EXPECT_EQ(records[0]["value"], 0);
            EXPECT_EQ(stateOf("Vibration"), "OFF");
        } else {
            EXPECT_TRUE(h().events("settings").empty()) << "a switch for nothing takes no press";
            EXPECT_EQ(stateOf("Vibration"), "OFF");
        }
        // Only a switch that works is in the keyboard's order.
        const auto& focus = h().scene().findComponent<engine::EventSystem>()->focusOrder();
        // The row is recognised by its parent's name, because the focusable object itself is
        // called "Switch" in every row.
        const bool reachable = std::any_of(focus.begin(), focus.end(),
                                           [](const engine::GameObject* o) { return o->parent()->name() == "Vibration"; });
        EXPECT_EQ(reachable, c.can);
    }
}

// The platform decides which half of this test runs, so one run covers either the fixed buffer or
// the adjustable one. Changes to this row need a run on both kinds of platform.
TEST_F(SettingsPanel, TheSharpnessSwitchIsAutoOrFullWhereTheBufferCanShrinkAndSaysWhyNotElsewhere) {
    const std::string note = std::string(panelPath) + "/Card/Sharpness/Note";
    openMenu();
    clickAndSettle("Canvas/SettingsButton");
    const auto& focus = h().scene().findComponent<engine::EventSystem>()->focusOrder();
    const bool reachable = std::any_of(focus.begin(), focus.end(),
                                       [](const engine::GameObject* o) { return o->parent()->name() == "Sharpness"; });
    EXPECT_EQ(reachable, engine::BufferScale::adjustable()) << "only a switch that works is in the keyboard's order";
    if (!engine::BufferScale::adjustable()) {
        // A window on the desktop always draws every pixel of its screen.
        EXPECT_EQ(stateOf("Sharpness"), "FULL");
        EXPECT_EQ(h().component<engine::Text>(note).plainText(), "Always full here");
        clickAndSettle(switchPath("Sharpness"));
        EXPECT_TRUE(h().events("record").empty()) << "a switch for nothing takes no press";
        EXPECT_TRUE(h().events("settings").empty());
        EXPECT_EQ(stateOf("Sharpness"), "FULL");
        return;
    }
    EXPECT_EQ(stateOf("Sharpness"), "AUTO");
    EXPECT_EQ(h().component<engine::Text>(note).plainText(), "");
    clickAndSettle(switchPath("Sharpness"));
    const auto records = h().events("record");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["key"], RecordKeys::sharpness);
    // The record holds 1 for AUTO and 0 for FULL, so the first press away from the default stores
    // 0, as with the switches that start ON.
    EXPECT_EQ(records[0]["value"], 0);
    EXPECT_EQ(stateOf("Sharpness"), "FULL");
    clickAndSettle(switchPath("Sharpness"));
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::sharpness, -1), 1);
    EXPECT_EQ(stateOf("Sharpness"), "AUTO");
}

// A switch counts as on for exactly 1. Both 7 and -1 read as OFF, and a press on the 7 stores 1,
// so an odd value is repaired by the first press.
TEST_F(SettingsPanel, AValueOtherThanOneReadsOffAndTheNextPressTurnsItOn) {
    openMenu({{RecordKeys::sounds, 7}, {RecordKeys::glyphs, -1}});
    clickAndSettle("Canvas/SettingsButton");
    EXPECT_EQ(stateOf("Sound effects"), "OFF");
    EXPECT_EQ(stateOf("Shapes on blocks"), "OFF");
    clickAndSettle(switchPath("Sound effects"));
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::sounds), 1);
}

TEST_F(SettingsPanel, TheMusicSwitchAndTheMenusButtonShowOneRecord) {
    openMenu();
    // Child 0 is the icon for music on and child 1 the one for music off. The reference belongs to
    // this scene, so it is not used again after the fresh() below.
    engine::GameObject& icons = h().object("Canvas/Sound");
    // The menu's button first: the panel shows its choice when it opens.
    clickAndSettle("Canvas/Sound");
    // The menu keeps its own copy of the music value beside the record. Both are checked
    // throughout, because a panel that changed the record alone would leave the menu acting on an
    // old copy.
    EXPECT_EQ(menu().music, 0);
    clickAndSettle("Canvas/SettingsButton");
    EXPECT_EQ(stateOf("Music"), "OFF");
    // The panel's switch: the menu's own value and icon follow.
    clickAndSettle(switchPath("Music"));
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::music), 1);
    EXPECT_EQ(menu().music, 1);
    EXPECT_TRUE(icons.child(0).activeSelf());
    EXPECT_FALSE(icons.child(1).activeSelf());
    clickAndSettle(switchPath("Music"));
    EXPECT_EQ(menu().music, 0);
    EXPECT_FALSE(icons.child(0).activeSelf());
    // The menu's button again, after the panel: it goes on from the panel's choice.
    h().back();
    h().frame();
    // By now the record has gone 1, 0, 1, 0, the last two steps through the panel. A button
    // working from a stale copy of 1 would store 0 here; one that follows the panel stores 1.
    clickAndSettle("Canvas/Sound");
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::music), 1);

    // A music record other than 0 and 1 follows the menu's rule through the panel too: it becomes 0.
    fresh();
    openMenu({{RecordKeys::music, 5}});
    clickAndSettle("Canvas/SettingsButton");
    EXPECT_EQ(stateOf("Music"), "OFF");
    // The row reads OFF before and after this press. That differs from the sound switch, where a
    // press on 7 stores 1, so the music row cannot share the plain toggle rule of the others.
    clickAndSettle(switchPath("Music"));
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::music), 0);
    EXPECT_EQ(menu().music, 0);
}

TEST_F(SettingsPanel, WhileOpenNothingBelowTakesAPress) {
    openMenu();
    clickAndSettle("Canvas/SettingsButton");
    // Takes the positions of a level button and the music button while the panel covers them.
    // Tapping by screen position lets whatever lies on top receive the press, which is what this
    // test is about.
    const engine::Rect level1 = h().component<engine::RectTransform>(levelPath(0, 0)).screenRect();
    const engine::Rect music = h().component<engine::RectTransform>("Canvas/Sound").screenRect();
    for (const glm::vec2 at : {level1.center(), music.center()}) {
        h().tap(at.x, at.y);
        h().frames(2);
    }
    // The music value still at its default of 1 shows that the second tap did not get through; no
    // scene change begun shows the same for the first.
    EXPECT_EQ(menu().music, 1);
    EXPECT_FALSE(h().component<GameManager>("GameManager").sceneChangeBegun());
    EXPECT_TRUE(panelShown());
}

TEST_F(SettingsPanel, OnTheMenuTheBackKeyClosesTheQuestionThenThePanelThenQuits) {
    openMenu();
    clickAndSettle("Canvas/SettingsButton");
    clickAndSettle(std::string(panelPath) + "/Card/ResetButton");
    ASSERT_TRUE(questionShown());
    // What is left open after each press, as panel and question. The first press closes only the
    // question, giving {true, false}; the second closes the panel, giving {false, false}. Neither
    // may ask the application to quit; that is left to the third.
    const std::vector<std::pair<bool, bool>> afterEachBack{{true, false}, {false, false}};
    for (const auto& [panel, question] : afterEachBack) {
        h().back();
        h().frame();
        EXPECT_EQ(panelShown(), panel);
        EXPECT_EQ(questionShown(), question);
        EXPECT_FALSE(engine::Application::quitRequested());
    }
    h().back();
    h().frame();
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(SettingsPanel, TheCloseButtonClosesIt) {
    openMenu();
    clickAndSettle("Canvas/SettingsButton");
    clickAndSettle(std::string(panelPath) + "/Card/CloseButton");
    EXPECT_FALSE(panelShown());
    // The first level is open even with no records, so pressing it must start a scene change. This
    // is the counterpart of the test where the open panel keeps the same button from reacting.
    clickAndSettle(levelPath(0, 0));
    EXPECT_TRUE(h().component<GameManager>("GameManager").sceneChangeBegun()) << "the menu works again";
}

TEST_F(SettingsPanel, TheKeyboardReachesAndPressesEveryControlOfThePanel) {
    openMenu();
    clickAndSettle("Canvas/SettingsButton");
    auto& events = *h().scene().findComponent<engine::EventSystem>();
    std::vector<std::string> order;
    // All the switches share one object name, so each entry is written as parent and name, such as
    // "Music/Switch". The whole list is compared, which catches a wrong order and any control of
    // the menu that slipped in.
    for (const engine::GameObject* o : events.focusOrder()) order.push_back(o->parent()->name() + "/" + o->name());
    // The sharpness switch only where it works (the web); vibration only where the device buzzes (none here).
    std::vector<std::string> expected{"Card/CloseButton", "Music/Switch", "Sound effects/Switch", "Shapes on blocks/Switch",
                                      "Reduced motion/Switch"};
    if (engine::BufferScale::adjustable()) expected.push_back("Sharpness/Switch");
    expected.insert(expected.end(), {"Card/GuideButton", "Card/ResetButton"});
    EXPECT_EQ(order, expected) << "nothing of the menu below";
    // Tab to the reduced-motion switch, Enter presses it.
    for (int i = 0; i < 5; ++i) {
        // Nothing is focused at first, so the first step lands on CloseButton. Five steps go
        // through Music, Sound effects and Shapes on blocks to the Reduced motion switch, the
        // fifth entry.
        h().navigate(engine::Input::Navigation::Next);
        h().frame();
    }
    h().enter();
    h().frames(2);
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::reducedMotion), 1);
    // Then to the reset, whose question takes the focus order over.
    for (int i = engine::BufferScale::adjustable() ? 3 : 2; i > 0; --i) {
        // From Reduced motion the way leads over GuideButton to ResetButton, two steps. Where the
        // sharpness switch is in the order it adds a third.
        h().navigate(engine::Input::Navigation::Next);
        h().frame();
    }
    h().enter();
    h().frames(2);
    ASSERT_TRUE(questionShown());
    // The order is asked for again because opening the question replaced it. The entries collected
    // earlier describe the panel.
    order.clear();
    for (const engine::GameObject* o : events.focusOrder()) order.push_back(o->name());
    EXPECT_EQ(order, (std::vector<std::string>{"CancelButton", "ConfirmButton"}));
}

TEST_F(SettingsPanel, ShowingTheGuideAgainMarksItUnseen) {
    openMenu({{RecordKeys::guideSeen, 1}});
    clickAndSettle("Canvas/SettingsButton");
    EXPECT_EQ(h().component<engine::Text>(std::string(panelPath) + "/Card/GuideNote").text, "");
    clickAndSettle(std::string(panelPath) + "/Card/GuideButton");
    // With -1 as the fallback this proves that a 0 was stored, not that the record was removed.
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::guideSeen, -1), 0);
    EXPECT_NE(h().component<engine::Text>(std::string(panelPath) + "/Card/GuideNote").text, "") << "it says when";
}

TEST_F(SettingsPanel, CancellingTheQuestionKeepsEveryBest) {
    // The two keys are the first level of the first world and that world's endless level, so both
    // kinds of best are shown to survive a cancel.
    openMenu({{"0000", 9}, {"0010", 40}});
    clickAndSettle("Canvas/SettingsButton");
    clickAndSettle(std::string(panelPath) + "/Card/ResetButton");
    clickAndSettle(std::string(panelPath) + "/Confirmation/Card/CancelButton");
    EXPECT_FALSE(questionShown());
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(engine::Prefs::getInt("0000"), 9);
    EXPECT_EQ(engine::Prefs::getInt("0010"), 40);
}

// On a record file another game also writes: a plain 0 would lose to its greater bests.
class ProgressReset : public ::testing::Test {
protected:
    std::filesystem::path folder;
    std::filesystem::path file;
    void SetUp() override {
        char pattern[] = "/tmp/huedrop-reset-XXXXXX";
        // mkdtemp writes the final name over the X characters, so the pattern must be a writable
        // array and folder can be taken from it only afterwards. Every test gets its own folder
        // and file.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        file = folder / "records.txt";
    }
    // Each GameHarness is a local of the test body, so it has been destroyed by the time its
    // folder is removed.
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Parses the file itself and bypasses the store's memory, so callers flush first. A file that
    // cannot be opened yields empty text.
    std::map<std::string, int> onDisk() const {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return engine::PrefFileFormat::parse(text.str()).entries;
    }
};

TEST_F(ProgressReset, ClearsEveryStoredBestAndStarEvenWhenTheFileHoldsGreaterOnesAndTheMenuShowsAFreshStart) {
    GameHarness::Options options;
    options.prefs = file;
    GameHarness game(options);
    // Fills all 44 entries, 4 worlds with 11 each, where index 10 is the endless level.
    for (int g = 0; g < 4; ++g)
        for (int j = 0; j < 11; ++j) engine::Prefs::setInt(LevelCatalogue::levelId(g, j), 30);
    engine::Prefs::setInt(RecordKeys::theme, 1);
    engine::Prefs::setInt(RecordKeys::sounds, 0);
    // Puts the bests on disk before the second store opens the file, so the two stores share a
    // starting point and then drift apart.
    ASSERT_TRUE(engine::PrefStore::current().flush());
    {
        // Another game on the same file stores better bests after this one read the file.
        engine::PrefStore other;
        other.setKeyRules(RecordKeys::rules());
        other.open(file);
        // No int is greater than this, so a reset cannot win by writing a larger value. The key
        // itself has to disappear from the file.
        other.setInt("0000", INT_MAX);
        other.setInt("0310", 500);
        ASSERT_TRUE(other.flush());
    }
    game.load("Main");
    game.frame();
    // Makes sure there is something to clear; otherwise the later check for 0 stars would prove
    // nothing.
    ASSERT_GT(game.component<MainController>("Canvas").stars, 0);

    game.click("Canvas/SettingsButton");
    game.frames(2);
    game.click(std::string(panelPath) + "/Card/ResetButton");
    game.frames(2);
    game.click(std::string(panelPath) + "/Confirmation/Card/ConfirmButton");
    game.frames(2);
    // The menu is replaced by a new load of the same scene, so its name cannot tell when that has
    // happened. The number of scene events can: the wait ends once it grows.
    const int scenesBefore = int(game.events("scene").size());
    ASSERT_TRUE(game.runUntil([&] { return int(game.events("scene").size()) > scenesBefore; }, 3.0)) << "the menu opens afresh";
    game.frame();

    ASSERT_TRUE(engine::PrefStore::current().flush());
    // The whole file must equal these two entries, so a leftover best fails even if its value is
    // 0. Sounds is stored as 0, which is not its default, so a reset that restored defaults would
    // show up too.
    const std::map<std::string, int> kept{{RecordKeys::sounds, 0}, {RecordKeys::theme, 1}};
    EXPECT_EQ(onDisk(), kept) << "no best left in the file, the settings and theme kept";
    // Looked up after the reload, since a reference taken from the earlier menu would point into a
    // scene that is gone.
    MainController& menu = game.component<MainController>("Canvas");
    EXPECT_EQ(menu.stars, 0);
    EXPECT_EQ(game.component<engine::Text>("Canvas/Star Total/starsText").text, "<b>0</b>");
    // A fresh start leaves 2 of the 44 entries open: the first level of the first world and its
    // endless level.
    for (int g = 0; g < 4; ++g)
        for (int j = 0; j < 11; ++j) EXPECT_EQ(isOpen(game, g, j), g == 0 && (j == 0 || j == 10)) << g << " " << j;
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(game.object(levelPath(0, 0) + "/Stars").child(k).activeSelf());
    EXPECT_FALSE(game.object(levelPath(3, 10) + "/Highscore").activeSelf());
}

TEST_F(ProgressReset, FromThePauseOverlayTheMenuClearsWhatThePlayScoredWhileItFaded) {
    GameHarness::Options options;
    options.prefs = file;
    GameHarness game(options);
    engine::Prefs::setInt("0000", 3);
    game.startLevel("0000");
    game.frame();
    UIController& pause = game.component<UIController>("Canvas/UIController");
    pause.pauseGame();
    game.frame();
    game.click("Canvas/pausePanel/SettingsButton");
    game.frames(2);
    ASSERT_TRUE(game.object(panelPath).activeSelf());
    game.click(std::string(panelPath) + "/Card/ResetButton");
    game.frames(2);
    ASSERT_TRUE(game.object(std::string(panelPath) + "/Confirmation").activeSelf());
    game.click(std::string(panelPath) + "/Confirmation/Card/ConfirmButton");
    game.frames(2);
    // Pausing had set the time scale to 0. If the reset left it there, the next scene would start
    // with time standing still.
    EXPECT_EQ(engine::Time::timeScale(), 1.0) << "the play is left as the menu button leaves it";
    EXPECT_FALSE(engine::PrefStore::current().hasKey("0000"));
    // The play goes on behind the cross-fade; a best it stores now is cleared when the menu opens.
    engine::Prefs::setInt("0000", 4);
    ASSERT_TRUE(waitForScene(game, "Main"));
    game.frame();
    // The best of 3 was cleared on confirming, the 4 was stored during the fade, and opening the
    // menu cleared that as well. Clearing once, at either moment alone, would fail one of the two
    // checks.
    EXPECT_FALSE(engine::PrefStore::current().hasKey("0000"));
    ASSERT_TRUE(engine::PrefStore::current().flush());
    EXPECT_EQ(onDisk().count("0000"), 0u);
}

// Each test starts inside a level that is already paused, with the overlay given a frame to
// appear.
class PauseSettings : public ScreenTest {
protected:
    void SetUp() override {
        h().startLevel("0000");
        h().frame();
        pause().pauseGame();
        h().frame();
    }
    UIController& pause() { return h().component<UIController>("Canvas/UIController"); }
    bool panelShown() { return h().object(panelPath).activeSelf(); }
};

TEST_F(PauseSettings, TheOverlaysGearOpensThePanelAndTheBackKeyClosesItBeforeLeaving) {
    h().click("Canvas/pausePanel/SettingsButton");
    h().frames(2);
    ASSERT_TRUE(panelShown());
    // The pause button lies under the panel: a press there does not resume play behind it.
    const glm::vec2 at = h().component<engine::RectTransform>("Canvas/PauseButton").screenRect().center();
    h().tap(at.x, at.y);
    h().frames(2);
    EXPECT_TRUE(pause().paused);
    h().back();
    h().frame();
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(pause().paused);
    // One back press takes away the panel and nothing else: the game is still paused, time is
    // still stopped and the scene is still the level. Leaving for the menu takes the second press.
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    EXPECT_EQ(h().scene().name(), "Game");
    h().back();
    h().frame();
    EXPECT_TRUE(waitForScene(h(), "Main")) << "then the back key does what it did";
}

TEST_F(PauseSettings, TheMusicStopsAndStartsWithItsSwitch) {
    auto& music = h().component<engine::AudioSource>("BGM");
    // The music keeps playing while the game is paused, and the rest of the test needs that:
    // otherwise the silence after the first press would prove nothing.
    ASSERT_TRUE(music.isPlaying());
    h().click("Canvas/pausePanel/SettingsButton");
    h().frames(2);
    h().click(switchPath("Music"));
    h().frames(2);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::music), 0);
    // The level's controller holds its own copy of the value, as the menu does, and it has to
    // follow the record both ways.
    EXPECT_EQ(h().component<ColumnsController>("Columns").music, 0);
    h().click(switchPath("Music"));
    h().frames(2);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(h().component<ColumnsController>("Columns").music, 1);
}

}  // namespace
}  // namespace huedrop::test
