// The menu: stars and unlocks from the stored best scores, endless high
// scores, the theme carousel with its background fade, the music switch, the
// back key and starting a level.
#include "ScreenChecks.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "scenes/Art.h"
#include "screens/MainController.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace huedrop::test {
namespace {

// The tests store best scores first, then open the menu and read what it made of them from the
// tiles, locks, labels and the controller's fields. Groups and levels count from 0 in the helpers,
// while the object names count from 1. Index 10 in a group is its endless level.
class LevelSelect : public ScreenTest {
protected:
    MainController& open(const Records& records = {}) {
        // The records go in before the scene is loaded, because the menu works out stars and
        // unlocks from them when it opens. Scores written afterwards would not be in the returned
        // controller's numbers.
        for (auto& [key, value] : records) engine::Prefs::setInt(key, value);
        h().load("Main");
        h().frame();
        return menu();
    }
    MainController& menu() { return h().component<MainController>("Canvas"); }
    // Walks all 4 * 11 tiles and keeps the open ones as (group, level), so that one comparison
    // catches both a tile wrongly shut and one wrongly open.
    std::set<std::pair<int, int>> openLevels() {
        std::set<std::pair<int, int>> result;
        for (int g = 0; g < 4; ++g)
            for (int j = 0; j < 11; ++j)
                if (isOpen(h(), g, j)) result.insert({g, j});
        return result;
    }
    bool starShown(int g, int j, int k) {
        return h().object(levelPath(g, j) + "/Stars").child(k).activeSelf();
    }
    // The Unlock plate is active while the world is shut. The callers pass groups 1 to 3; the
    // first world is open from the start.
    bool locked(int g) { return h().object("Canvas/Scroll-Snap/Theme " + std::to_string(g + 1) + "/Unlock").activeSelf(); }
    engine::Image& image(const std::string& name) { return h().component<engine::Image>("Canvas/" + name); }
    // Sends the carousel to a panel and steps until it has settled there.
    void turnTo(int panel) {
        engine::ScrollSnap& snap = h().component<engine::ScrollSnap>("Canvas/Scroll-Snap");
        snap.goToPanel(panel);
        // goToPanel() only sets the carousel moving, so frames have to run until currentPanel()
        // reports the new panel.
        ASSERT_TRUE(h().runUntil([&] { return snap.currentPanel() == panel; }, 3.0));
    }
};

TEST_F(LevelSelect, FirstRunOpensOnlyTheFirstLevelAndTheEndlessLevelOfTheFirstGroup) {
    MainController& m = open();
    EXPECT_EQ(m.stars, 0);
    EXPECT_EQ(h().component<engine::Text>("Canvas/Star Total/starsText").text, "<b>0</b>");
    // With no star at all, two tiles of the first group are open: its first level and its endless
    // one.
    EXPECT_EQ(openLevels(), (std::set<std::pair<int, int>>{{0, 0}, {0, 10}}));
    EXPECT_EQ(m.unlocked, (std::vector<bool>{true, false, false, false, false}));
    for (int g = 1; g < 4; ++g) EXPECT_TRUE(locked(g)) << "Theme " << g + 1;
    for (int g = 0; g < 4; ++g) {
        EXPECT_FALSE(h().object(levelPath(g, 10) + "/Highscore").activeSelf());
        for (int j = 0; j < 10; ++j)
            for (int k = 0; k < 3; ++k) EXPECT_FALSE(starShown(g, j, k));
    }
    EXPECT_EQ(m.highscores, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(m.theme, 0);
    // No music record has been stored, and that counts as on.
    EXPECT_EQ(m.music, 1);
    EXPECT_TRUE(h().object("Canvas/Sound").child(0).activeSelf());
    EXPECT_FALSE(h().object("Canvas/Sound").child(1).activeSelf());
    EXPECT_TRUE(h().object("Canvas/BG").child(0).activeSelf());
    EXPECT_FALSE(h().object("Canvas/BG").child(1).activeSelf());
    EXPECT_FLOAT_EQ(h().component<engine::Canvas>("Canvas").planeDistance, 1.0f);
    EXPECT_EQ(h().errorCount(), 0);
    // Asks for the key itself, because getInt() with a default could not tell a missing record
    // from one that holds the same value.
    EXPECT_FALSE(engine::PrefStore::current().hasKey("theme")) << "nothing is written by opening the menu";
}

// Scores are compared with "at least". A best of 3 meets 2 and 3 but not 4, which makes two stars,
// and 99 still gives no more than three.
TEST_F(LevelSelect, AScoreEqualToAThresholdEarnsThatStar) {
    // Level 1 of the first group needs 2, 3 and 4.
    struct Case {
        int best;
        int stars;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {99, 3}};
    for (const Case& c : cases) {
        fresh();
        engine::Prefs::setInt("0000", c.best);
        h().load("Main");
        auto& m = h().component<MainController>("Canvas");
        EXPECT_EQ(m.stars, c.stars) << "best " << c.best;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(h().object(levelPath(0, 0) + "/Stars").child(k).activeSelf(), k < c.stars) << "best " << c.best;
        // Level 2 needs one star.
        EXPECT_EQ(isOpen(h(), 0, 1), c.stars >= 1) << "best " << c.best;
    }
}

// The stars are added up level by level. Level 2 sees the 0 stars before it and stays shut, then
// its own 3 join the sum, so Level 3 sees 3 of 2, Level 4 sees 3 of 3, and Level 5 sees 3 of 4.
TEST_F(LevelSelect, ALevelIsMeasuredOnlyAgainstTheStarsOfTheLevelsBeforeIt) {
    // Three stars on Level 2 while Level 1 has none: Level 2 stays shut,
    // Levels 3 and 4 (needing 2 and 3) open on them, Level 5 (needing 4) does not.
    MainController& m = open({{"0001", 6}});
    EXPECT_EQ(m.stars, 3);
    EXPECT_TRUE(isOpen(h(), 0, 0));
    EXPECT_FALSE(isOpen(h(), 0, 1));
    EXPECT_TRUE(isOpen(h(), 0, 2));
    EXPECT_TRUE(isOpen(h(), 0, 3));
    EXPECT_FALSE(isOpen(h(), 0, 4));
    // A level that is shut still shows the stars its stored score has earned.
    EXPECT_TRUE(starShown(0, 1, 2));
}

TEST_F(LevelSelect, TenStarsOpenTheSecondGroupAndLiftItsLock) {
    // 3 + 3 + 3 + 1 stars in the first group.
    MainController& m = open({{"0000", 4}, {"0001", 6}, {"0002", 8}, {"0003", 7}});
    EXPECT_EQ(m.stars, 10);
    EXPECT_EQ(h().component<engine::Text>("Canvas/Star Total/starsText").text, "<b>10</b>");
    // Ten stars are exactly what the second world asks for, so this also checks that reaching the
    // number is enough. Its first level opens with the same ten, and the next one, needing 11,
    // does not.
    EXPECT_FALSE(locked(1));
    EXPECT_TRUE(locked(2));
    EXPECT_EQ(m.unlocked, (std::vector<bool>{true, true, false, false, false}));
    for (int j = 0; j < 11; ++j) EXPECT_TRUE(isOpen(h(), 0, j)) << "Level " << j + 1;
    EXPECT_TRUE(isOpen(h(), 1, 0));
    EXPECT_FALSE(isOpen(h(), 1, 1)) << "needs 11";
    EXPECT_FALSE(isOpen(h(), 1, 10)) << "needs 20";
}

TEST_F(LevelSelect, EndlessHighScoresShowOnlyWhenAboveZero) {
    MainController& m = open({{"0010", 0}, {"0110", 5}, {"0210", INT_MAX}, {"0310", -3}});
    // The controller keeps the stored numbers as they are, the negative one included. Whether a
    // score is shown is a separate choice, made by comparing it with zero.
    EXPECT_EQ(m.highscores, (std::vector<int>{0, 5, INT_MAX, -3}));
    const bool shown[] = {false, true, true, false};
    for (int g = 0; g < 4; ++g) EXPECT_EQ(h().object(levelPath(g, 10) + "/Highscore").activeSelf(), shown[g]) << g;
    EXPECT_EQ(h().object(levelPath(1, 10) + "/Highscore").child(0).requireComponent<engine::Text>().text, "<b>5</b>");
    // The largest int is written out in full, with no shortening of its ten digits.
    EXPECT_EQ(h().object(levelPath(2, 10) + "/Highscore").child(0).requireComponent<engine::Text>().text, "<b>2147483647</b>");
}

TEST_F(LevelSelect, TheEndlessTileSaysThereIsNoBestUntilOneShowsInItsPlace) {
    open({{"0010", 0}, {"0110", 5}, {"0310", -3}});
    const bool best[] = {false, true, false, false};
    for (int g = 0; g < 4; ++g) {
        const engine::GameObject& none = h().object(levelPath(g, 10) + "/No Best");
        EXPECT_EQ(none.activeSelf(), !best[g]) << "World " << g + 1;
        // Compares the two objects with each other, so both showing at once fails, and so does
        // neither showing.
        EXPECT_NE(none.activeSelf(), h().object(levelPath(g, 10) + "/Highscore").activeSelf()) << "one or the other, World " << g + 1;
    }
    EXPECT_EQ(h().component<engine::Text>(levelPath(0, 10) + "/No Best").plainText(), "no best yet");
}

TEST_F(LevelSelect, ALockedWorldShowsTheStarsHeldOfThoseItNeeds) {
    struct Case {
        const char* what;
        Records records;
        std::vector<std::string> progress;  // Worlds 2 to 4; "" where the world is open
    };
    Records twelveStars{{"0000", INT_MAX}, {"0001", INT_MAX}, {"0002", INT_MAX}, {"0003", INT_MAX}};
    // Six stars are held in all, yet each lock shows 3. The three from World 4 do not count even
    // towards World 4's own lock, since only the stars of the worlds before it do.
    Records laterStars{{"0000", INT_MAX}, {"0300", INT_MAX}};  // World 4's own stars cannot open the worlds before it
    const Case cases[] = {
        {"nothing played", {}, {"0 / 10 \u2605", "0 / 30 \u2605", "0 / 60 \u2605"}},
        {"three stars", {{"0000", INT_MAX}}, {"3 / 10 \u2605", "3 / 30 \u2605", "3 / 60 \u2605"}},
        {"twelve stars open World 2", twelveStars, {"", "12 / 30 \u2605", "12 / 60 \u2605"}},
        {"stars of a later world", laterStars, {"3 / 10 \u2605", "3 / 30 \u2605", "3 / 60 \u2605"}},
    };
    for (const Case& c : cases) {
        fresh();
        open(c.records);
        for (int g = 1; g < 4; ++g) {
            const std::string lock = "Canvas/Scroll-Snap/Theme " + std::to_string(g + 1) + "/Unlock";
            // The list starts with World 2, so group 1 reads entry 0. An empty entry means that
            // the world should be open and has no progress to show.
            const std::string& want = c.progress[std::size_t(g - 1)];
            EXPECT_EQ(locked(g), !want.empty()) << c.what << ", World " << g + 1;
            if (!want.empty()) {
                EXPECT_EQ(h().component<engine::Text>(lock + "/Progress").plainText(), want) << c.what << ", World " << g + 1;
            }
        }
    }
}

TEST_F(LevelSelect, RecordsAtTheIntegerLimitsCountAsAnyOtherScore) {
    Records best, worst;
    for (int g = 0; g < 4; ++g)
        for (int j = 0; j < 10; ++j) {
            best[LevelCatalogue::levelId(g, j)] = INT_MAX;
            worst[LevelCatalogue::levelId(g, j)] = INT_MIN;
        }
    // Forty levels with three stars each make 120. That opens all 4 * 11 = 44 tiles, the endless
    // ones included, although no endless score is stored.
    EXPECT_EQ(open(best).stars, 120);
    EXPECT_EQ(openLevels().size(), 44u);
    EXPECT_EQ(h().component<engine::Text>("Canvas/Star Total/starsText").text, "<b>120</b>");

    fresh();
    for (auto& [key, value] : worst) engine::Prefs::setInt(key, value);
    h().load("Main");
    // The smallest int has to count as a score below every threshold and earn nothing.
    EXPECT_EQ(h().component<MainController>("Canvas").stars, 0);
    EXPECT_EQ(h().errorCount(), 0);
}

// Two pictures take part in the change. BG switches to the new world's picture at once, and BGT
// lies over it with the old picture and fades out, so the eye sees a cross-fade.
TEST_F(LevelSelect, TurningToALockedGroupStoresItsThemeAndShowsItAtAQuarterBrightness) {
    MainController& m = open();
    const auto backgrounds = h().component<GameManager>("GameManager").backgrounds;
    turnTo(2);
    EXPECT_EQ(m.theme, 2);
    EXPECT_EQ(engine::Prefs::getInt("theme", -1), 2);
    // The world turned to is shut, so its picture is shown with its colours at a quarter and its
    // alpha at full.
    EXPECT_EQ(image("BG").color, (engine::Color{0.25f, 0.25f, 0.25f, 1.0f}));
    EXPECT_EQ(image("BG").sprite, backgrounds[2]);
    // The previous (open) group's picture covers the change at full strength, then fades.
    EXPECT_TRUE(m.transition);
    EXPECT_EQ(image("BGT").color, (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(image("BGT").sprite, backgrounds[0]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(h().object("Canvas/BG").child(k).activeSelf(), k == 2);

    h().frame();
    // One frame in, the cover must have begun to fade but must not be nearly gone, which rules out
    // both a stuck fade and a sudden jump.
    EXPECT_LT(image("BGT").color.a, 1.0f);
    EXPECT_GT(image("BGT").color.a, 0.03f);
    ASSERT_TRUE(h().runUntil([&] { return !m.transition; }, 3.0));
    // At the end BGT has taken over the new picture and its dimmed colour with alpha 0. It is
    // invisible but ready to cover the next change with the picture that is then the old one.
    EXPECT_EQ(image("BGT").color, (engine::Color{0.25f, 0.25f, 0.25f, 0.0f}));
    EXPECT_EQ(image("BGT").sprite, backgrounds[2]);
}

TEST_F(LevelSelect, TheStoredThemeReachesTheBackgroundThroughTheCarousel) {
    MainController& m = open({{"theme", 3}});
    // Right after opening only the target is 3. The carousel still has to travel there, and the
    // background is checked once it has arrived.
    EXPECT_EQ(h().component<engine::ScrollSnap>("Canvas/Scroll-Snap").targetPanel(), 3);
    ASSERT_TRUE(h().runUntil([&] { return h().component<engine::ScrollSnap>("Canvas/Scroll-Snap").currentPanel() == 3; }, 3.0));
    EXPECT_EQ(m.theme, 3);
    EXPECT_EQ(image("BG").color, (engine::Color{0.25f, 0.25f, 0.25f, 1.0f}));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(h().object("Canvas/BG").child(k).activeSelf(), k == 3);
}

TEST_F(LevelSelect, ADamagedThemeRecordFallsBackToTheFirstThemeAndLevelsStillStart) {
    // One value past the last of the four worlds and one below the first.
    for (int damaged : {7, -1}) {
        fresh();
        engine::Prefs::setInt("theme", damaged);
        h().load("Main");
        auto& m = h().component<MainController>("Canvas");
        EXPECT_EQ(m.theme, 0) << damaged;
        // The default of -5 can't be mistaken for the mended value, so a 0 here was really written
        // back.
        EXPECT_EQ(engine::Prefs::getInt("theme", -5), 0) << "the record is mended, " << damaged;
        EXPECT_EQ(m.stars, 0);
        EXPECT_TRUE(isOpen(h(), 0, 0));
        h().frame();
        h().click(levelPath(0, 0));
        EXPECT_TRUE(waitForScene(h(), "Game")) << damaged;
    }
}

TEST_F(LevelSelect, ASwipeToAnotherWorldTicksButTheTurnToTheStoredWorldDoesNot) {
    open({{"theme", 2}});
    auto& snap = h().component<engine::ScrollSnap>("Canvas/Scroll-Snap");
    ASSERT_TRUE(h().runUntil([&] { return snap.currentPanel() == 2; }, 3.0));
    auto& tick = h().component<engine::AudioSource>("MenuFeedback/pageAudio");
    // The turn to the stored world is the menu's own doing and not a swipe, so the tick has not
    // sounded although the page did change.
    EXPECT_EQ(tick.playCount(), 0);

    const engine::Rect view = snap.viewportRect();
    // Half the viewport's width, from 80 to 30 per cent, dragged to the left: far enough to turn
    // from panel 2 to panel 3.
    snap.beginDrag(view.x + view.width * 0.8f);
    snap.dragTo(view.x + view.width * 0.3f);
    h().frame();
    snap.endDrag();
    h().frame();
    EXPECT_EQ(tick.playCount(), 1);
    ASSERT_TRUE(h().runUntil([&] { return snap.currentPanel() == 3; }, 3.0));

    // A drag too short to turn the page springs back, without a tick.
    snap.beginDrag(view.x + view.width * 0.5f);
    // Two per cent of the width, too little to turn the page. The thirty frames after it give the
    // carousel time to spring back, and the tick count must still be the one from the swipe.
    snap.dragTo(view.x + view.width * 0.48f);
    h().frame();
    snap.endDrag();
    h().frames(30);
    EXPECT_EQ(tick.playCount(), 1);
    EXPECT_EQ(tick.clip, art::sound(art::Sound::Page));
}

TEST_F(LevelSelect, ATapOnAShutLevelShakesItAndSaysHowManyStarsOpenIt) {
    open({{"0000", 2}});  // one star: levels 1 and 2 open, level 3 needs 2
    const std::string panel = "Canvas/Scroll-Snap/Theme 1/";
    auto& toast = h().component<engine::CanvasGroup>("Canvas/Toast");
    auto& lockedSound = h().component<engine::AudioSource>("MenuFeedback/lockedAudio");
    EXPECT_FALSE(h().object(panel + "Level 2 Lock").activeSelf());
    EXPECT_TRUE(h().object(panel + "Level 3 Lock").activeSelf());
    EXPECT_EQ(toast.alpha, 0.0f);

    auto& tile = h().component<engine::RectTransform>(panel + "Level 4");
    // The resting place is noted before the tap, so that both the shake and the return to rest can
    // be measured against it.
    const float home = tile.anchoredPosition.x;
    h().click(panel + "Level 4");
    // Three frames in, the shake is still going and the toast is at full strength. Much later both
    // would be over, as the checks after two seconds show.
    h().frames(3);
    EXPECT_EQ(h().component<engine::Text>("Canvas/Toast/Text").plainText(), "Collect 3 stars");
    EXPECT_EQ(toast.alpha, 1.0f);
    EXPECT_EQ(lockedSound.playCount(), 1);
    EXPECT_NE(tile.anchoredPosition.x, home) << "it shakes";
    // Tile and plate are separate objects, so they must be moved by the same amount or they would
    // come apart during the shake.
    EXPECT_EQ(h().component<engine::RectTransform>(panel + "Level 4 Plate").anchoredPosition.x, tile.anchoredPosition.x)
        << "with its plate";
    EXPECT_EQ(h().scene().name(), "Main");
    h().seconds(2.0);
    EXPECT_EQ(tile.anchoredPosition.x, home) << "and comes to rest where it was";
    EXPECT_EQ(toast.alpha, 0.0f);

    // An open level is no business of the plate under it.
    h().click(panel + "Level 2");
    h().frame();
    EXPECT_EQ(lockedSound.playCount(), 1);
    EXPECT_TRUE(waitForScene(h(), "Game"));
}

TEST_F(LevelSelect, ATapOnAShutWorldShakesItsLockAndSaysWhatOpensTheWorld) {
    open();
    turnTo(1);
    auto& lock = h().component<engine::RectTransform>("Canvas/Scroll-Snap/Theme 2/Unlock");
    const float home = lock.anchoredPosition.x;
    // Any tile of a shut world answers for the world: the message names the ten stars that open
    // World 2 and not what Level 7 itself needs, and it is the world's lock that shakes.
    h().click("Canvas/Scroll-Snap/Theme 2/Level 7");
    h().frames(3);
    EXPECT_EQ(h().component<engine::Text>("Canvas/Toast/Text").plainText(), "Collect 10 stars");
    EXPECT_NE(lock.anchoredPosition.x, home);
    h().seconds(1.0);
    EXPECT_EQ(lock.anchoredPosition.x, home);
}

TEST_F(LevelSelect, PageDotsFollowTheCarouselAndTheSwipeHintGoesOnTheLastWorld) {
    open();
    // Reads the width of the mark inside a dot. The current world is told by a larger mark, so the
    // tests compare widths and do not fix a size.
    auto dotEdge = [&](int i) { return h().object("Canvas/Page Dots").child(i).child(0).requireComponent<engine::RectTransform>().sizeDelta.x; };
    EXPECT_GT(dotEdge(0), dotEdge(1));
    EXPECT_TRUE(h().object("Canvas/Swipe Hint").activeSelf());
    turnTo(2);
    h().frame();
    for (int i : {0, 1, 3}) EXPECT_GT(dotEdge(2), dotEdge(i)) << "dot " << i + 1;
    EXPECT_TRUE(h().object("Canvas/Swipe Hint").activeSelf());
    turnTo(3);
    h().frame();
    EXPECT_FALSE(h().object("Canvas/Swipe Hint").activeSelf()) << "no more worlds to the right";
}

TEST_F(LevelSelect, TheSwipeHintSaysSwipeToAFingerAndDragToAMouse) {
    const std::string hint = "Canvas/Swipe Hint/Text";
    auto words = [&] { return h().component<engine::Text>(hint).plainText(); };
    // A press on the header's plate, which answers nothing.
    auto finger = [&](engine::Input::PointerId id) {
        const glm::vec2 plate = engine::RectTransform::rectOf(h().object("Canvas/Header")).center();
        // The lambda takes the point and the pointer by value. Press and release go in together as
        // one short tap.
        h().feed([=](engine::Input& input) {
            input.press(plate, id);
            input.release(plate, id);
        });
        h().frames(3);
    };
    open();
    EXPECT_EQ(words(), "drag for more worlds") << "a desktop before any press";
    // Pointer 1 stands for a finger, as any pointer other than the mouse does in this test.
    finger(1);
    EXPECT_EQ(words(), "swipe for more worlds") << "after a finger's tap";
    finger(engine::Input::mouse);
    EXPECT_EQ(words(), "drag for more worlds") << "after a click";
    // The finger first brings the words back to swipe, so that the change to drag can only come
    // from the key that follows.
    finger(2);
    h().navigate(engine::Input::Navigation::Right);
    h().frames(3);
    EXPECT_EQ(words(), "drag for more worlds") << "after a focus key";

    fresh();
    engine::Screen::setHandheld(true);
    open();
    EXPECT_EQ(words(), "swipe for more worlds") << "a phone before any press";
    // The flag is global to the engine, so it is put back for the tests that run after this one.
    engine::Screen::setHandheld(false);
}

TEST_F(LevelSelect, TheMusicSwitchShowsItsIconAndWritesOnOrOff) {
    struct Case {
        std::optional<int> stored;
        bool onIcon;
        int afterToggle;
    } cases[] = {{std::nullopt, true, 0}, {1, true, 0}, {0, false, 1}, {7, false, 0}};
    for (const Case& c : cases) {
        fresh();
        if (c.stored) engine::Prefs::setInt("music", *c.stored);
        h().load("Main");
        h().frame();
        engine::GameObject& sound = h().object("Canvas/Sound");
        EXPECT_EQ(sound.child(0).activeSelf(), c.onIcon);
        EXPECT_EQ(sound.child(1).activeSelf(), !c.onIcon);
        h().click("Canvas/Sound");
        h().frames(2);
        // The default of -1 is neither of the two values the switch writes, so a missing record
        // fails here.
        EXPECT_EQ(engine::Prefs::getInt("music", -1), c.afterToggle);
        EXPECT_EQ(sound.child(0).activeSelf(), c.afterToggle == 1);
        EXPECT_EQ(sound.child(1).activeSelf(), c.afterToggle != 1);
        EXPECT_EQ(h().component<engine::AudioSource>("clickAudio").playCount(), 0) << "the switch plays nothing";
    }
    // Twice: off, then on again.
    fresh();
    open();
    menu().toggleMusic();
    menu().toggleMusic();
    auto records = h().events("record");
    // Exactly two records, one for each press, which also shows that opening the menu wrote none.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["value"], 0);
    EXPECT_EQ(records[1]["value"], 1);
}

TEST_F(LevelSelect, TheBackKeyQuits) {
    open();
    h().back();
    h().frame();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(h().events("quit").size(), 1u);
}

TEST_F(LevelSelect, AnOpenLevelButtonStartsItsLevelWithAClickAndAFreshSet) {
    open({{"0000", 2}});
    // A set left over from another play, score included. The start has to replace it whole: if the
    // old score stayed, the comparison with a newly built set below would fail.
    GameManager::levelParameters = ParamSet{{"level", "0309"}, {"score", "5"}};
    h().click(levelPath(0, 1));
    h().frames(2);
    EXPECT_EQ(h().component<engine::AudioSource>("clickAudio").playCount(), 1);
    // Fatal, because the next line looks into the set.
    ASSERT_TRUE(GameManager::levelParameters);
    EXPECT_EQ(*GameManager::levelParameters, GameManager::buildLevelParameters("0001"));
    EXPECT_EQ(h().scene().name(), "Main") << "the cross-fade takes a second";
    EXPECT_TRUE(waitForScene(h(), "Game"));
}

TEST_F(LevelSelect, AShutLevelButtonDoesNothing) {
    open();
    h().click(levelPath(0, 1));
    // Longer than the one-second cross-fade, so a level that had been started by mistake would
    // have replaced the menu by now.
    h().seconds(1.5);
    EXPECT_EQ(h().scene().name(), "Main");
    EXPECT_EQ(h().component<engine::AudioSource>("clickAudio").playCount(), 0);
    EXPECT_FALSE(GameManager::levelParameters);
}

}  // namespace
}  // namespace huedrop::test
