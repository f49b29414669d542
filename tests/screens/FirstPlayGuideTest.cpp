// The first-play guide: when it comes, how the first block waits for the tap it shows, what the
// player's own actions move on, and the first break that ends it.
#include "ScreenChecks.h"

#include "engine/app/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/BlockPalette.h"
#include "play/ColumnsController.h"
#include "engine/time/Clock.h"
#include "screens/FirstPlayGuide.h"
#include "screens/MainController.h"
#include "screens/UIController.h"
#include "shell/FirstPlay.h"
#include "shell/RecordKeys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace huedrop::test {
namespace {

// The tests drive the guide from outside: the menu opens a level, taps go in as screen
// coordinates, and the outcome is read back from the components, the harness's event log, the
// engine's time scale and the stored records. The guide goes through two steps. Tap holds play at
// time scale 0 until the shown column is tapped, then Break leaves a banner up while play runs
// until the first break.
class Guide : public ScreenTest {
protected:
    // A person's run: the guide may come.
    void SetUp() override { FirstPlay::guideAllowed = true; }
    // The handheld flag is global to the engine, and the last case of the finger-and-mouse test
    // leaves it true. Resetting it here also covers a test that a failed ASSERT ends early.
    void TearDown() override { engine::Screen::setHandheld(false); }

    // Opens a level from the menu as its button does, and waits for the play field.
    void openFromMenu(const std::string& levelId) {
        h().load("Main");
        h().frame();
        h().component<MainController>("Canvas").loadGame(levelId);
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's own
        // checks still run after it.
        ASSERT_TRUE(waitForScene(h(), "Game"));
        h().frame();
    }
    FirstPlayGuide& guide() { return h().component<FirstPlayGuide>("Guide"); }
    ColumnsController& field() { return h().component<ColumnsController>("Columns"); }
    UIController& pause() { return h().component<UIController>("Canvas/UIController"); }
    // Flattens the log into (shown, step) pairs, oldest first, so that a test can compare the
    // guide's whole history in one go, including that nothing else was logged in between.
    std::vector<std::pair<bool, int>> guideEvents() {
        std::vector<std::pair<bool, int>> out;
        for (auto& e : h().events("guide")) out.emplace_back(e["shown"].get<bool>(), e["step"].get<int>());
        return out;
    }
    // The middle of a column's strip, as the play cuts the screen.
    float columnX(int column) {
        // The strips are equal shares of the screen's width. On a screen 540 wide with three
        // columns each is 180, so column 1 gives 1.5 * 180 = 270, well away from both borders.
        const float width = float(engine::Screen::width()) / float(field().amountOfColumns);
        return (float(column) + 0.5f) * width;
    }
    // The column must hold at least one block, since the last entry of its list is taken without a
    // look at whether there is one.
    engine::GameObject& falling(int column) { return *field().objectsForColumn(column).back()->Type; }
    void tapAndSettle(float x) {
        h().tap(x, float(engine::Screen::height()) * 0.4f);
        // The caller looks at the result only after two frames, so that the tap has been handled
        // by then.
        h().frames(2);
    }
    // Plays on with the player's own taps, turning every falling block to the
    // level's first colour, until the first break or `seconds` of play.
    bool playToFirstBreak(double seconds = 60.0) {
        // The condition does the playing as well as the checking: each time it is asked it taps
        // the columns that need it, and it answers true once a break is in the log.
        return h().runUntil(
            [&] {
                // Looked at before the taps, so that no further tap is made once the first break
                // has come.
                if (!h().events("break").empty()) return true;
                for (int c = 0; c < field().amountOfColumns; ++c) {
                    const auto& list = field().objectsForColumn(c);
                    if (list.empty()) continue;
                    const auto& top = *list.back();
                    // Colour 0 is the goal. A tap moves a block to the next colour and wraps
                    // round, so with three colours a block of colour 1 takes two taps, 1 to 2 to
                    // 0, given on successive checks. Landed blocks are left alone, and so is a
                    // colour number outside the level's range.
                    if (!field().isLanded(top) && top.Color != 0 && top.Color < field().amountOfColors)
                        h().tap(columnX(c), float(engine::Screen::height()) * 0.4f);
                }
                return false;
            },
            seconds);
    }
};

TEST_F(Guide, TheFirstBlockWaitsInTheAirUntilItsColumnIsTapped) {
    openFromMenu("0000");
    ASSERT_TRUE(guide().showing());
    EXPECT_TRUE(guide().holdsPlay());
    EXPECT_EQ(guide().step(), FirstPlayGuide::Tap);
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    const int column = guide().column();
    // Fatal, because the lines below read the last block of this column.
    ASSERT_EQ(column, 0) << "the first column with a falling block";
    // A copy of the position, not a reference, so it still holds the old place when it is compared
    // later.
    const glm::vec3 before = falling(column).position();
    const int color = field().objectsForColumn(column).back()->Color;

    // Five seconds of frames at time scale 0. The empty land and countdown logs and the unmoved
    // block show that the hold stops the play itself and not just the taps.
    h().seconds(5.0);
    EXPECT_TRUE(h().events("land").empty()) << "nothing falls behind the guide";
    EXPECT_TRUE(h().events("countdown").empty());
    EXPECT_EQ(falling(column).position(), before) << "the block waits in the air";
    EXPECT_FALSE(pause().paused) << "the guide is not the pause overlay";

    // A press on the dimmed column does not move on.
    tapAndSettle(columnX(1));
    EXPECT_TRUE(guide().holdsPlay());
    EXPECT_FALSE(pause().paused);
    EXPECT_TRUE(h().events("recolor").empty());
    EXPECT_EQ(falling(column).position(), before);

    // The shown column: its block takes the next colour, once, and play runs.
    tapAndSettle(columnX(column));
    const auto recolors = h().events("recolor");
    // The tap is answered by the guide and also lands on the play field. Exactly one recolour
    // means the two do not each turn the block. The log was empty before this tap, so nothing
    // earlier is counted.
    ASSERT_EQ(recolors.size(), 1u) << "the guide's tap is the play's one tap";
    EXPECT_EQ(recolors[0]["column"], column);
    // The next colour wraps at the level's count: with three colours, 2 becomes 0.
    EXPECT_EQ(recolors[0]["color"], (color + 1) % field().amountOfColors);
    EXPECT_EQ(guide().step(), FirstPlayGuide::Break);
    EXPECT_FALSE(guide().holdsPlay());
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(h().object("Guide/Overlay/TapStep").activeSelf());
    EXPECT_TRUE(h().object("Guide/Overlay/BreakStep").activeSelf());
    EXPECT_TRUE(h().runUntil([&] { return !h().events("land").empty(); }, 10.0)) << "play runs";
    // The default of 0 makes an absent record and a stored 0 read the same, and either one lets
    // the guide come again.
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::guideSeen, 0), 0) << "not seen until the first break";
}

TEST_F(Guide, ThePlayersOwnFirstBreakEndsIt) {
    openFromMenu("0000");
    tapAndSettle(columnX(guide().column()));
    ASSERT_EQ(guide().step(), FirstPlayGuide::Break);
    // Taps on the columns under the banner are the play's own.
    const std::size_t recolors = h().events("recolor").size();
    ASSERT_TRUE(playToFirstBreak()) << "the player's taps make three alike";
    EXPECT_GT(h().events("recolor").size(), recolors);
    h().frame();
    EXPECT_FALSE(guide().showing());
    EXPECT_FALSE(h().object("Guide/Overlay").activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::guideSeen), 1);
    // Three entries and no more: the hold, the banner, and the banner's end. The closing entry
    // keeps the step the guide was in when it went.
    const std::vector<std::pair<bool, int>> expected{{true, FirstPlayGuide::Tap}, {true, FirstPlayGuide::Break},
                                                     {false, FirstPlayGuide::Break}};
    EXPECT_EQ(guideEvents(), expected);
    // The first break is the one to compare with, as one break can be followed by others. The
    // guide's last entry has to carry the same frame number.
    EXPECT_EQ(h().events("guide").back()["frame"], h().events("break").front()["frame"]) << "as the blocks break";
}

// A play that ends without a break hides the guide but must not write the seen record. The second
// opening depends on that: with the record at 1 the guide would stay away.
TEST_F(Guide, APlayOverBeforeABreakTakesItAwayAndItComesAgain) {
    openFromMenu("0000");
    tapAndSettle(columnX(guide().column()));
    field().gameover = true;  // as an overflow or the last block would
    h().frame();
    EXPECT_FALSE(guide().showing());
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::guideSeen, 0), 0);
    openFromMenu("0000");
    EXPECT_TRUE(guide().holdsPlay()) << "the next opening of Level 1 shows it again";
}

// The back key means three things here. During the hold it skips the guide, once the guide is gone
// it pauses the play, and under the banner it pauses the play while the guide stays.
TEST_F(Guide, TheBackKeySkipsTheHoldButPausesThePlayUnderTheBanner) {
    openFromMenu("0000");
    h().back();
    h().frame();
    EXPECT_FALSE(guide().showing());
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(pause().paused);
    // A skip counts as seen, unlike a play that ends before its first break.
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::guideSeen), 1);
    h().back();
    h().frame();
    EXPECT_TRUE(pause().paused) << "the next back key is the play's again";

    fresh();
    // Set again after fresh(), so that this half does not rest on what fresh() leaves in the flag.
    FirstPlay::guideAllowed = true;
    openFromMenu("0000");
    tapAndSettle(columnX(guide().column()));
    h().back();
    h().frame();
    EXPECT_TRUE(pause().paused) << "under the banner play runs, and the back key pauses it";
    // showing() stays true while the pause overlay hides the banner. The guide is still under way,
    // and its step object is merely switched off.
    EXPECT_TRUE(guide().showing());
    EXPECT_FALSE(h().object("Guide/Overlay/BreakStep").activeSelf()) << "the banner gives way to the pause overlay";
    // pauseGame() works as a switch: called on a paused play, it resumes it, and the banner comes
    // back.
    pause().pauseGame();
    h().frame();
    EXPECT_FALSE(pause().paused);
    EXPECT_TRUE(h().object("Guide/Overlay/BreakStep").activeSelf());
}

TEST_F(Guide, LosingTheFocusPausesOnlyOncePlayRuns) {
    openFromMenu("0000");
    // Runs one frame by hand so that the loss of focus falls inside it: a new input frame is
    // begun, the loss is put in, and the loop then steps once by the harness's frame time.
    auto loseFocus = [&] {
        engine::Input& input = engine::Input::current();
        input.beginFrame();
        input.loseFocus();
        engine::Engine::loop().frame(h().frameTime());
    };
    loseFocus();
    EXPECT_FALSE(pause().paused) << "the hold keeps play still already";
    EXPECT_TRUE(guide().holdsPlay());
    // Keys do not move the guide on: it is played on the field.
    h().key();
    h().enter();
    h().frame();
    EXPECT_TRUE(guide().holdsPlay());
    tapAndSettle(columnX(guide().column()));
    // The same loss of focus as before. What differs is the guide's step, so the pause that
    // follows shows that the hold was what kept it away earlier.
    loseFocus();
    EXPECT_TRUE(pause().paused);
}

TEST_F(Guide, ItSaysTapToAFingerAndClickToAMouse) {
    struct Case {
        const char* name;
        bool handheld;
        std::optional<engine::Input::PointerId> press;  // a press on the dimmed column
        const char* title;
    };
    // With no press the handheld flag picks the word. Once there is a press its pointer decides,
    // even against the flag: a finger on a window gives Tap, a mouse on a tablet gives Click.
    const Case cases[] = {
        {"a window", false, std::nullopt, "<b>Click this column</b>"},
        {"a phone's page", true, std::nullopt, "<b>Tap this column</b>"},
        {"a window touched by a finger", false, engine::Input::PointerId{1}, "<b>Tap this column</b>"},
        {"a tablet with a mouse", true, engine::Input::mouse, "<b>Click this column</b>"},
    };
    for (const Case& c : cases) {
        fresh();
        FirstPlay::guideAllowed = true;
        // Set before the level opens, so that the guide already comes up under this setting.
        engine::Screen::setHandheld(c.handheld);
        openFromMenu("0000");
        if (c.press) {
            // Column 1 is not the shown one, so the press tells the guide which pointer is in use
            // without ending the hold, which the last check of the loop confirms.
            const glm::vec2 at{columnX(1), 300.0f};
            const engine::Input::PointerId pointer = *c.press;
            h().feed([at, pointer](engine::Input& input) { input.press(at, pointer); });
            h().feed([](engine::Input&) {});
            h().frame();
            h().feed([at, pointer](engine::Input& input) { input.release(at, pointer); });
            h().frame();
        }
        EXPECT_EQ(h().component<engine::Text>("Guide/Overlay/TapStep/Card/Title").text, c.title) << c.name;
        EXPECT_TRUE(guide().holdsPlay()) << c.name;
    }
}

// The strip lies exactly over the column the play reads taps in, and the card
// shows the block's colour now and after the tap: only colours the level has.
TEST_F(Guide, TheStripAndColoursAreThoseOfTheLevel) {
    for (const char* level : {"0000", "0100"}) {
        fresh();
        h().startLevel(level);
        h().frame();
        // Called directly, because a level started without the menu does not bring up the guide by
        // itself.
        guide().show();
        h().frame();
        const int n = field().amountOfColumns;
        const int column = guide().column();
        const engine::Rect strip = engine::RectTransform::rectOf(h().object("Guide/Overlay/TapStep/Strip"));
        const float width = float(engine::Screen::width()) / float(n);
        EXPECT_NEAR(strip.x, float(column) * width, 1.0f) << level;
        EXPECT_NEAR(strip.width, width, 1.0f) << level;
        EXPECT_NEAR(strip.height, float(engine::Screen::height()), 1.0f) << level;
        // DimAfter covers what lies right of the strip. When the shown column is the last one
        // nothing lies there: with n = 3 and column 2, 2 < 2 is false and it must be off.
        EXPECT_EQ(h().object("Guide/Overlay/TapStep/DimAfter").activeSelf(), column < n - 1) << level;

        const int color = field().objectsForColumn(column).back()->Color;
        const auto& codes = field().colorCodes;
        const auto image = [&](const std::string& path) { return h().component<engine::Image>("Guide/Overlay/" + path).color; };
        EXPECT_EQ(image("TapStep/Card/From"), codes.at(std::size_t(color))) << level;
        EXPECT_EQ(image("TapStep/Card/To"), codes.at(std::size_t((color + 1) % field().amountOfColors))) << level;
        // The banner's three alike squares show the level's first colour, the one
        // playToFirstBreak() turns the blocks to.
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(image("BreakStep/Banner/Alike " + std::to_string(i)), codes.at(0)) << level;
        if (field().amountOfColors == 2) {
            for (const char* path : {"TapStep/Card/From", "TapStep/Card/To"})
                EXPECT_NE(image(path), BlockPalette::yellow) << level << " has no yellow";
        }
    }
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
        fresh();
        FirstPlay::guideAllowed = c.allowed;
        // A seen value of -1 leaves the record unwritten, while 0 is really stored. Both cases
        // expect the guide, so absent and 0 must be treated alike.
        if (c.seen >= 0) engine::Prefs::setInt(RecordKeys::guideSeen, c.seen);
        if (c.fromMenu) {
            openFromMenu(c.level);
        } else {
            h().startLevel(c.level);
            h().frame();
        }
        // Three signs have to agree: the guide's own state, the stopped clock and the single log
        // entry. A guide that was hidden but still held time at 0 would fail here.
        EXPECT_EQ(guide().showing(), c.shows) << c.name;
        EXPECT_EQ(engine::Time::timeScale(), c.shows ? 0.0 : 1.0) << c.name;
        EXPECT_EQ(h().events("guide").size(), c.shows ? 1u : 0u) << c.name;
    }
}

TEST_F(Guide, SeenOnceItStaysAwayUntilTheSettingsBringItBack) {
    openFromMenu("0000");
    tapAndSettle(columnX(guide().column()));
    ASSERT_TRUE(playToFirstBreak());
    h().frame();
    ASSERT_FALSE(guide().showing());
    openFromMenu("0000");
    EXPECT_FALSE(guide().showing()) << "the second opening";
    // Restart and the results' next or restart are not an opening from the menu.
    h().click("Canvas/PauseButton");
    h().frames(2);
    h().click("Canvas/pausePanel/RestartButton");
    h().frames(2);
    // The scene is called Game before and after a restart, so its name cannot show that the
    // restart happened. The count can: two openings log Main and Game twice, which makes four, and
    // the restart adds the fifth.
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
    // openFromMenu() would load the menu anew. Here the level is opened from the same menu in
    // which the settings button was pressed.
    h().component<MainController>("Canvas").loadGame("0000");
    ASSERT_TRUE(waitForScene(h(), "Game"));
    h().frame();
    EXPECT_TRUE(guide().showing()) << "shown again, the next time Level 1 is opened";
}

}  // namespace
}  // namespace huedrop::test
