// The results screen: stars of the best score, the level number, the next
// level only when the star total opens a finite one, endless scores, and the
// three ways out.
#include "ScreenChecks.h"
#include "support/engine/LogCapture.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/GameoverController.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>

namespace huedrop::test {
namespace {

// Runs the GameOver scene over prepared records and level parameters and reads back what it puts
// on the canvas. show() is the usual way in: records first, then the finished play, then the load,
// so both are in place when the scene starts. The helpers look up objects by path in whatever
// scene the current harness holds. Stored records and level parameters are global, so table tests
// call fresh() before each case. Tests of the ways out step frames until the next scene arrives.
class Results : public ScreenTest {
protected:
    // The controller returned belongs to the scene just loaded; the reference must not be used
    // after fresh() or another load.
    GameoverController& show(const std::string& levelId, const std::string& score, const Records& records = {}) {
        for (auto& [key, value] : records) engine::Prefs::setInt(key, value);
        finishedPlay(levelId, score);
        h().load("GameOver");
        return results();
    }
    GameoverController& results() { return h().component<GameoverController>("GameoverController"); }
    std::string text(const std::string& path) { return h().component<engine::Text>(path).text; }
    // Reads the star's own flag, not its parents', so a lit star is found even while the Finite
    // part of the card is off.
    bool starShown(int k) { return h().object("Canvas/Card/Finite/Stars").child(k).activeSelf(); }
    bool nextOpen() { return h().component<engine::Button>("Canvas/NextButton").interactable; }
    int clicks() { return h().component<engine::AudioSource>("clickAudio").playCount(); }
};

TEST_F(Results, AFiniteLevelShowsTheStarsOfItsBestScoreNotOfThisPlay) {
    // Thresholds 5, 6 and 8; the best is 10 while this play made 3.
    GameoverController& r = show("0002", "3", {{"0002", 10}});
    EXPECT_EQ(r.highscore, 10);
    // score no longer holds the 3 of this play but the best; from 3 no star would light, since the
    // first needs 5.
    EXPECT_EQ(r.score, 10);
    EXPECT_FALSE(r.infinite);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(starShown(k));
    EXPECT_EQ(text("Canvas/Card/Finite/levelText"), "LEVEL 3");
    EXPECT_TRUE(h().object("Canvas/Card/Finite").activeSelf());
    EXPECT_FALSE(h().object("Canvas/Card/Infinite").activeSelf());
}

TEST_F(Results, EachThresholdReachedLightsItsStar) {
    // Level 1 of the first group needs 2, 3 and 4; with nothing stored the play's own score counts.
    struct Case {
        std::string score;
        // Stars light from the first child on: score 3 reaches 2 and 3 but not 4, so lit is 2,
        // stars 0 and 1 show and star 2 does not. The last two rows are the ends of a 32-bit int
        // and must still be read without an error.
        int lit;
    } cases[] = {{"0", 0}, {"1", 0}, {"2", 1}, {"3", 2}, {"4", 3}, {"2147483647", 3}, {"-2147483648", 0}};
    for (const Case& c : cases) {
        fresh();
        show("0000", c.score);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(starShown(k), k < c.lit) << "score " << c.score << ", star " << k + 1;
        EXPECT_EQ(h().errorCount(), 0);
    }
}

TEST_F(Results, TheLevelNumberCountsFromOneAndLeavesOutTheGroup) {
    // The last two digits are the index from zero: "0105" is index 5 and so LEVEL 6, whatever its
    // group 01.
    struct Case {
        std::string id;
        std::string title;
    } cases[] = {{"0000", "LEVEL 1"}, {"0105", "LEVEL 6"}, {"0309", "LEVEL 10"}};
    for (const Case& c : cases) {
        fresh();
        show(c.id, "0");
        EXPECT_EQ(text("Canvas/Card/Finite/levelText"), c.title);
    }
}

TEST_F(Results, NextIsOfferedOnlyWhenTheStarTotalOpensAFiniteNextLevel) {
    Records everything;
    // Every finite level gets a record that reaches all its thresholds, so a refusal at the tenth
    // level comes from its position and not from a lack of stars.
    for (int g = 0; g < 4; ++g)
        for (int j = 0; j < 10; ++j) everything[LevelCatalogue::levelId(g, j)] = INT_MAX;
    struct Case {
        const char* what;
        std::string id;
        Records records;
        // The rows for ten and eleven stars differ by a single break on "0003": 7 leaves the total
        // at ten, 8 brings the eleventh.
        bool next;
    } cases[] = {
        {"one star opens Level 2", "0000", {{"0000", 2}}, true},
        {"no star keeps Level 2 shut", "0000", {{"0000", 1}}, false},
        {"stars of another group count", "0000", {{"0305", 99}}, true},
        {"ten stars fall short of the 11 Level 2 of group 1 needs", "0100", {{"0000", 4}, {"0001", 6}, {"0002", 8}, {"0003", 7}}, false},
        {"eleven reach it", "0100", {{"0000", 4}, {"0001", 6}, {"0002", 8}, {"0003", 8}}, true},
        {"never past the tenth finite level", "0009", everything, false},
        {"never past the tenth finite level, last group", "0309", everything, false},
    };
    for (const Case& c : cases) {
        fresh();
        // The play itself scores 0, so the star total rests on the stored records alone.
        GameoverController& r = show(c.id, "0", c.records);
        EXPECT_EQ(nextOpen(), c.next) << c.what << " (" << r.stars << " stars)";
    }
}

TEST_F(Results, AnEndlessLevelShowsTheScoreAndTheHighScore) {
    GameoverController& r = show("0210", "12", {{"0210", 50}});
    EXPECT_TRUE(r.infinite);
    EXPECT_EQ(text("Canvas/Card/Infinite/gameScore"), "12");
    EXPECT_EQ(text("Canvas/Card/Infinite/highScore"), "50");
    EXPECT_TRUE(h().object("Canvas/Card/Infinite").activeSelf());
    EXPECT_FALSE(h().object("Canvas/Card/Finite").activeSelf());
    EXPECT_EQ(text("Canvas/Card/Finite/levelText"), "") << "no level number";
    EXPECT_EQ(r.stars, 0) << "the star pass does not run";
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(starShown(k));
    EXPECT_FALSE(nextOpen());
}

TEST_F(Results, AFirstEndlessPlayOfZeroShowsZeroTwice) {
    show("0010", "0");
    EXPECT_EQ(text("Canvas/Card/Infinite/gameScore"), "0");
    EXPECT_EQ(text("Canvas/Card/Infinite/highScore"), "0");
    EXPECT_FALSE(engine::PrefStore::current().hasKey("0010")) << "the screen writes no record";
}

TEST_F(Results, TheBackgroundIsThatOfTheLevelsGroup) {
    show("0204", "0");
    auto& background = h().object("Canvas/Background");
    EXPECT_EQ(background.requireComponent<engine::Image>().sprite, h().component<GameManager>("GameManager").backgrounds[2]);
    // The first two digits, 02, pick both the sprite and the one child left on; the other three
    // children must be off.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(background.child(k).activeSelf(), k == 2);
}

TEST_F(Results, TheBackKeyReturnsToTheMenuWithAClickKeepingTheParameters) {
    show("0003", "4");
    // A copy, so a later change to the global set would show in the comparison at the end.
    const ParamSet before = *GameManager::levelParameters;
    h().back();
    h().frame();
    // Counted while the results screen is still up, before the wait below replaces its scene.
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(h().object("GameoverController").activeSelf());
    h().back();  // the controller is off: a second press does nothing more
    h().frame();
    EXPECT_EQ(clicks(), 1);
    ASSERT_TRUE(waitForScene(h(), "Main"));
    ASSERT_TRUE(GameManager::levelParameters);
    EXPECT_EQ(*GameManager::levelParameters, before);
}

TEST_F(Results, NextAndRestartStartAFreshSetWithoutAClick) {
    struct Case {
        std::string button;
        std::string expected;
    } cases[] = {{"Canvas/NextButton", "0106"}, {"Canvas/RestartButton", "0105"}};
    for (const Case& c : cases) {
        fresh();
        // The records supply the stars that open "0106"; without enough of them the Next button
        // would be shut and the first case could not click it.
        show("0105", "30", {{"0000", 4}, {"0001", 6}, {"0002", 8}, {"0003", 12}, {"0004", 15}, {"0005", 14}});
        ASSERT_TRUE(nextOpen());
        h().frame();
        h().click(c.button);
        h().frames(2);
        ASSERT_TRUE(GameManager::levelParameters);
        // finishedPlay() added a "score" to the old set, so equality with a newly built one also
        // shows that the score was not carried over.
        EXPECT_EQ(*GameManager::levelParameters, GameManager::buildLevelParameters(c.expected)) << c.button;
        EXPECT_EQ(clicks(), 0);
        EXPECT_TRUE(waitForScene(h(), "Game")) << c.button;
    }
}

TEST_F(Results, ANextOrRestartThatNamesNoLevelSaysWhichIdAndGoesToTheMenu) {
    // The endless level is the last of its world: there is no level after it.
    show("0310", "12");
    {
        engine::test::LogCapture log;
        // Called directly because the Next button is shut on an endless level; index 10 plus one
        // gives the "0311" of the message.
        results().loadNext();
        EXPECT_NE(log.err().find("GameoverController: next: level id \"0311\" names no level of the catalogue; back to the menu"),
                  std::string::npos)
            << log.err();
    }
    EXPECT_TRUE(waitForScene(h(), "Main"));
    // A finished play whose id went bad after the screen read it (a hand-made set).
    fresh();
    show("0105", "3");
    // Changed after the load, so the screen opens on a good id and the restart alone meets the bad
    // one.
    results().level = "01x5";
    {
        engine::test::LogCapture log;
        results().loadRestart();
        EXPECT_NE(log.err().find("GameoverController: restart: level id \"01x5\" is not four digits; back to the menu"),
                  std::string::npos)
            << log.err();
    }
    EXPECT_TRUE(waitForScene(h(), "Main"));
}

TEST_F(Results, TheShutNextButtonTakesNoClick) {
    show("0000", "0");
    const ParamSet before = *GameManager::levelParameters;
    h().frame();
    h().click("Canvas/NextButton");
    // Long enough for a wrongly started change of scene to show itself.
    h().seconds(1.5);
    EXPECT_EQ(h().scene().name(), "GameOver");
    EXPECT_EQ(*GameManager::levelParameters, before);
}

TEST_F(Results, WithoutAUsableParameterSetTheScreenSendsThePlayerToTheMenu) {
    struct Case {
        const char* what;
        std::optional<ParamSet> set;
    } cases[] = {
        {"no set", std::nullopt},
        {"no score", GameManager::buildLevelParameters("0000")},
        {"score not a number", ParamSet{{"level", "0000"}, {"score", "many"}}},
        {"no level", ParamSet{{"score", "3"}}},
        {"level outside the catalogue", ParamSet{{"level", "0011"}, {"score", "3"}}},
    };
    for (const Case& c : cases) {
        fresh();
        // Set by hand, since finishedPlay() always adds a score and would hide the cases that lack
        // one.
        GameManager::levelParameters = c.set;
        h().load("GameOver");
        EXPECT_TRUE(waitForScene(h(), "Main")) << c.what;
        EXPECT_EQ(GameManager::levelParameters, c.set) << c.what << ": the set is left as it was";
    }
}

}  // namespace
}  // namespace huedrop::test
