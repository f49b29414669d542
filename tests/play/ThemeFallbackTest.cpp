// A play field whose scene has no theme background or whose day's play names
// no level: it says so, draws no picture, takes the default theme and plays on.
#include "support/GameHarness.h"
#include "support/engine/LogCapture.h"

#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/CalendarClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/ColumnsController.h"
#include "scenes/Scenes.h"
#include "shell/DailyChallenge.h"
#include "shell/GameManager.h"

#include <gtest/gtest.h>

#include <string>

namespace huedrop::test {
namespace {

// Matches a part of the log, so other lines written around the message do not matter.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ThemeFallback, AGameSceneWithoutBackgroundsDrawsNoneAndPlaysInTheDefaultTheme) {
    for (const char* level : {"0010", "0105"}) {
        SCOPED_TRACE(level);
        GameHarness h;
        // Registered before the level starts, so that opening "Game" builds this variant: the
        // whole usual scene first, and then its background list is emptied.
        engine::SceneManager::current().registerScene("Game", [](engine::Scene& s) {
            buildGameScene(s);
            s.require("GameManager").requireComponent<GameManager>().backgrounds.clear();
        });
        // A stored theme other than 0, so that the 0 expected below can only come from the
        // fallback.
        engine::Prefs::setInt("theme", 2);
        engine::test::LogCapture log;
        h.startLevel(level);
        h.frames(120);
        auto& columns = h.component<ColumnsController>("Columns");
        EXPECT_EQ(columns.theme, 0);
        EXPECT_FALSE(h.scene().require("BG").child(0).activeSelf()) << "no plain rectangle where the picture was";
        EXPECT_TRUE(has(log.err(), "ColumnsController: the scene holds no theme background to show")) << log.err();
        EXPECT_TRUE(has(log.err(), "GameManager: the scene holds no theme background to show")) << log.err();
        // The three outcomes read differently: 2 if the record is kept, 0 if the fallback
        // overwrote it, -1 if it was removed.
        EXPECT_EQ(engine::Prefs::getInt("theme", -1), 2) << "the player's choice is kept for a scene that has the pictures";
        EXPECT_FALSE(columns.objectsForColumn(0).empty()) << "the play goes on: blocks fall";
        EXPECT_EQ(h.scene().name(), "Game");
    }
}

TEST(ThemeFallback, ADaysPlayWhoseLevelIsNoLevelTakesTheDefaultThemeAndSaysWhichId) {
    struct Case {
        const char* id;
        // The middle part of the expected message, which tells a malformed id from a well-formed
        // one that is not in the catalogue.
        const char* wrong;
    };
    // The first three fail on form: no characters, five characters, and a letter o in place of the
    // zero. The last two are four digits each, so they pass that check and fail only at the
    // lookup.
    for (const Case& c : {Case{"", "is not four digits"}, Case{"03100", "is not four digits"}, Case{"o310", "is not four digits"},
                          Case{"0410", "names no level of the catalogue"}, Case{"0311", "names no level of the catalogue"}}) {
        SCOPED_TRACE('"' + std::string(c.id) + '"');
        GameHarness h;
        engine::Prefs::setInt("theme", 3);
        // Starts from today's real parameters and replaces the level alone, so nothing else in the
        // set can cause the messages.
        ParamSet set = DailyChallenge::parameters(engine::CalendarClock::current().today());
        set["level"] = c.id;
        // This is static state, so it has to be in place before the scene loads.
        GameManager::levelParameters = set;
        // Capturing starts before the load, so messages written while the scene is being set up
        // are caught too.
        engine::test::LogCapture log;
        h.load("Game");
        h.frames(60);
        auto& columns = h.component<ColumnsController>("Columns");
        // For the id o310 this reads: level id "o310" is not four digits. Both messages below must
        // contain that same wording.
        const std::string quoted = "level id \"" + std::string(c.id) + "\" " + c.wrong;
        EXPECT_TRUE(has(log.err(), "ColumnsController: the day's play has " + quoted + "; theme 0 is used")) << log.err();
        EXPECT_TRUE(has(log.err(), "PlayHud: " + quoted)) << log.err();
        EXPECT_EQ(columns.theme, 0);
        const auto& manager = h.component<GameManager>("GameManager");
        // The picture must agree with the theme number: the first background is shown, not the one
        // for the stored theme 3.
        EXPECT_EQ(h.scene().require("BG").child(0).requireComponent<engine::Image>().sprite, manager.backgrounds[0]);
        EXPECT_EQ(h.scene().name(), "Game");
    }
}

}  // namespace
}  // namespace huedrop::test
