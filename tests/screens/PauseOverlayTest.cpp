// The pause overlay and the frame counter, on a small host scene that carries
// only what the play field's scene gets from buildPauseOverlay, and once in the
// real "Game" scene.
#include "ScreenChecks.h"
#include "support/engine/LogCapture.h"

#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "engine/render/FrameSignature.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "scenes/CoverBuilder.h"
#include "scenes/PauseOverlay.h"
#include "scenes/UiBuilder.h"
#include "screens/FPS.h"
#include "screens/UIController.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace huedrop::test {
namespace {

// Builds the smallest scene the overlay can run in. The game manager is there as well as the
// canvas because one case below starts a scene change through it instead of through the
// controller.
void buildHost(engine::Scene& scene) {
    buildGameManager(scene);
    ui::eventSystem(scene);
    buildPauseOverlay(scene, ui::canvas(scene, "Canvas"));
}

// Each test begins in a running "Host" scene whose level parameters come from a finished play of
// level 0105 with score 7. The accessors look their objects up by path on every call, so they stay
// usable after open() has replaced the harness. A reference kept from before that call does not.
class PauseOverlay : public ::testing::Test {
protected:
    // Optional so that a test can drop the whole harness and build another, with other options or
    // simply from a clean start.
    std::optional<GameHarness> harness;
    GameHarness& h() { return *harness; }

    void SetUp() override { open(GameHarness::Options{}); }
    // Starts over from nothing. The scene is registered after the new harness exists, because it
    // goes to the scene manager current at that moment, and both the registration and the finished
    // play come before the load that uses them. One frame then runs before the test looks at
    // anything.
    void open(GameHarness::Options options, const std::string& level = "0105", const std::string& score = "7") {
        harness.reset();
        harness.emplace(options);
        engine::SceneManager::current().registerScene("Host", buildHost);
        finishedPlay(level, score);
        h().load("Host");
        h().frame();
    }
    UIController& pause() { return h().component<UIController>("Canvas/UIController"); }
    engine::GameObject& panel() { return h().object("Canvas/pausePanel"); }
    int clicks() { return h().component<engine::AudioSource>("Canvas/UIController/clickAudio").playCount(); }
    // Lists the "paused" flag of every pause event in order, so one pause followed by one resume
    // reads {true, false}.
    std::vector<bool> pauseEvents() {
        std::vector<bool> out;
        for (auto& e : h().events("pause")) out.push_back(e["paused"].get<bool>());
        return out;
    }
    // Runs one frame by hand so that the focus is lost after the input has begun its frame and
    // before the loop runs, which lets that same frame react to it.
    void frameLosingFocus() {
        engine::Input& input = engine::Input::current();
        input.beginFrame();
        input.loseFocus();
        engine::Engine::loop().frame(h().frameTime());
    }
    std::string fpsText() { return h().component<engine::Text>("Canvas/FPS").text; }
};

TEST_F(PauseOverlay, StartsRunningWithTheOverlayHidden) {
    EXPECT_FALSE(pause().paused);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_TRUE(pauseEvents().empty());
}

TEST_F(PauseOverlay, TheBackKeyPausesWithAClickThenLeavesForTheMenu) {
    // Copied by value, since it is compared after the scene change.
    const ParamSet played = *GameManager::levelParameters;
    h().back();
    h().frame();
    EXPECT_TRUE(pause().paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(pauseEvents(), (std::vector<bool>{true}));

    h().seconds(2.0);  // nothing moves on while paused
    EXPECT_EQ(h().scene().name(), "Host");

    // The second press closes the overlay and starts the way out together: it sounds its own
    // click, reports the resume and sets the time scale back to 1. The fade runs on game time, so
    // at a scale of 0 the wait for "Main" below would fail.
    h().back();
    h().frame();
    EXPECT_EQ(clicks(), 2);
    EXPECT_FALSE(pause().paused);
    EXPECT_EQ(engine::Time::timeScale(), 1.0) << "restored before the scene change";
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_EQ(pauseEvents(), (std::vector<bool>{true, false}));
    EXPECT_EQ(h().scene().name(), "Host") << "the cross-fade is still running";
    ASSERT_TRUE(waitForScene(h(), "Main"));
    EXPECT_EQ(*GameManager::levelParameters, played) << "the abandoned level's parameters stay";
}

TEST_F(PauseOverlay, ThePauseButtonPausesAndResumesWithAClickEachTime) {
    h().click("Canvas/PauseButton");
    h().frames(2);
    EXPECT_TRUE(pause().paused);
    EXPECT_TRUE(panel().activeSelf());
    h().click("Canvas/PauseButton");
    h().frames(2);
    EXPECT_FALSE(pause().paused);
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_EQ(clicks(), 2);
    // The overlay's own resume button does the same.
    h().click("Canvas/PauseButton");
    h().frames(2);
    h().click("Canvas/pausePanel/ResumeButton");
    h().frames(2);
    // Three ways in and out share one toggle state: two presses of the button, then a press and
    // the overlay's resume, which gives the four alternating events.
    EXPECT_FALSE(pause().paused);
    EXPECT_EQ(pauseEvents(), (std::vector<bool>{true, false, true, false}));
}

TEST_F(PauseOverlay, ARestartOfASetThatNamesNoLevelSaysWhichIdAndGoesToTheMenu) {
    // Among these are an id with a letter in it, one with a trailing blank, and one of four plain
    // digits that is refused all the same.
    for (const char* bad : {"", "0a05", "0105 ", "0411"}) {
        SCOPED_TRACE('"' + std::string(bad) + '"');
        // The round before ended in "Main", so each id needs a new host. The id is overwritten
        // after opening, because opening puts a valid one in place.
        open(GameHarness::Options{});
        (*GameManager::levelParameters)["level"] = bad;
        h().click("Canvas/PauseButton");
        h().frames(2);
        // Capturing starts just before the restart, so the message looked for is the one that
        // click causes.
        engine::test::LogCapture log;
        h().click("Canvas/pausePanel/RestartButton");
        h().frames(2);
        EXPECT_NE(log.err().find("UIController: restart: level id \"" + std::string(bad) + "\""), std::string::npos) << log.err();
        EXPECT_NE(log.err().find("; back to the menu"), std::string::npos) << log.err();
        EXPECT_EQ(engine::Time::timeScale(), 1.0);
        EXPECT_EQ(GameManager::levelParameters->at("level"), bad) << "no set is made up";
        EXPECT_TRUE(waitForScene(h(), "Main"));
    }
}

TEST_F(PauseOverlay, RestartFromTheOverlayResumesTimeAndStartsAFreshSetOfTheSameLevel) {
    h().click("Canvas/PauseButton");
    h().frames(2);
    h().click("Canvas/pausePanel/RestartButton");
    h().frames(2);
    // One click for the pause and one for the restart. It is read while the host scene still
    // stands, because the count belongs to that scene's audio source.
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_FALSE(pause().paused);
    ASSERT_TRUE(GameManager::levelParameters);
    // The host was opened with a score of 7, so equality with a newly built set shows that the old
    // set was replaced and not passed on.
    EXPECT_EQ(*GameManager::levelParameters, GameManager::buildLevelParameters("0105")) << "no \"score\" travels";
    ASSERT_TRUE(waitForScene(h(), "Game"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
}

TEST_F(PauseOverlay, MenuFromTheOverlayResumesTimeAndKeepsTheParameters) {
    const ParamSet played = *GameManager::levelParameters;
    h().click("Canvas/PauseButton");
    h().frames(2);
    h().click("Canvas/pausePanel/MenuButton");
    h().frames(2);
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    ASSERT_TRUE(waitForScene(h(), "Main"));
    EXPECT_EQ(*GameManager::levelParameters, played);
}

// Calls the controller directly, as the overlay's buttons are hidden while the game runs. The
// single click shows that loadRestart() and loadMain() sound it themselves, whether or not a pause
// came first.
TEST_F(PauseOverlay, RestartAndMenuAlsoWorkWhileRunning) {
    pause().loadRestart();
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(pauseEvents().empty()) << "no overlay opened or closed";
    ASSERT_TRUE(waitForScene(h(), "Game"));

    open(GameHarness::Options{});
    pause().loadMain();
    EXPECT_EQ(clicks(), 1);
    ASSERT_TRUE(waitForScene(h(), "Main"));
}

TEST_F(PauseOverlay, LosingTheFocusPausesAsThePauseButtonWould) {
    frameLosingFocus();
    EXPECT_TRUE(pause().paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(pauseEvents(), (std::vector<bool>{true}));

    // A second loss must not act as a toggle: that would resume the game and bring the clicks to
    // 2.
    frameLosingFocus();  // already paused: it stays so
    EXPECT_TRUE(pause().paused);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(PauseOverlay, LosingTheFocusOnTheWayOutDoesNotHoldUpTheSceneChange) {
    pause().loadMain();
    frameLosingFocus();
    EXPECT_FALSE(pause().paused);
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_TRUE(waitForScene(h(), "Main"));
}

TEST_F(PauseOverlay, NothingPausesOnceASceneChangeHasBegun) {
    // The cross-fade waits in game time: a pause during it would freeze the
    // half-faded scene until Resume.
    struct Change {
        const char* name;
        const char* goesTo;
        // Stored now but run after open() has built a new harness, so the body has to reach
        // everything through h() or pause() and hold no reference of its own.
        std::function<void()> begin;
    };
    const Change changes[] = {
        {"the back key while paused", "Main",
         [this] {
             h().back();
             h().frame();
             h().back();
             h().frame();
         }},
        {"restart from the overlay", "Game", [this] { pause().loadRestart(); }},
        {"the end of play", "Main", [this] { h().component<GameManager>("GameManager").LoadLevel("Main"); }},
    };
    struct Attempt {
        const char* name;
        std::function<void()> run;
    };
    const Attempt attempts[] = {
        {"back key",
         [this] {
             h().back();
             h().frame();
         }},
        {"pause button", [this] { h().click("Canvas/PauseButton"); }},
        {"focus loss", [this] { frameLosingFocus(); }},
    };
    // Every change is paired with every attempt, nine rounds in all, each on its own harness
    // because a round ends in another scene.
    for (const Change& change : changes) {
        for (const Attempt& attempt : attempts) {
            SCOPED_TRACE(std::string(change.name) + ", then the " + attempt.name);
            open(GameHarness::Options{});
            change.begin();
            h().frames(5);
            // The changes sound different numbers of clicks on their own (two for the back key
            // pressed twice, one for a restart), so the attempt is measured against the count just
            // before it.
            const int clicksBefore = clicks();
            attempt.run();
            EXPECT_FALSE(pause().paused);
            EXPECT_EQ(engine::Time::timeScale(), 1.0);
            EXPECT_FALSE(panel().activeSelf());
            EXPECT_EQ(clicks(), clicksBefore) << "nothing happened, so nothing sounds";
            EXPECT_TRUE(waitForScene(h(), change.goesTo, 1.5));
        }
    }
}

TEST_F(PauseOverlay, TheFrameCounterRoundsAnExactHalfToEven) {
    // Two frames in each half-second measurement (the second one ends the wait).
    struct Case {
        double frameTime;
        const char* shown;
    } cases[] = {{1.0 / 60.0, "60"}, {0.4, "2"} /* 2.5 */, {2.0 / 7.0, "4"} /* 3.5 */};
    for (const Case& c : cases) {
        GameHarness::Options options;
        options.frameTime = c.frameTime;
        open(options);
        // The label is empty until the first measurement ends, so the first text seen is that
        // measurement's result.
        ASSERT_TRUE(h().runUntil([&] { return !fpsText().empty(); }, 2.0)) << c.frameTime;
        EXPECT_EQ(fpsText(), c.shown) << "frame time " << c.frameTime;
    }
}

TEST_F(PauseOverlay, TheFrameCounterStandsStillWhilePausedThenAveragesOverThePause) {
    ASSERT_TRUE(h().runUntil([&] { return !fpsText().empty(); }, 2.0));
    EXPECT_EQ(fpsText(), "60");
    // The routine notes the clock in the frame that shows a value.
    const auto notedFrame = engine::Time::frameCount();
    const double notedTime = engine::Time::realtimeSinceStartup();

    // pauseGame() toggles: this call pauses, and the same call after the loop resumes.
    pause().pauseGame();
    engine::FrameLoop& loop = engine::Engine::loop();
    for (int i = 0; i < 20; ++i) {  // two seconds of slow frames, ten a second
        // The loop is driven directly so that these frames can last 0.1 s instead of the harness's
        // own frame time.
        engine::Input::current().beginFrame();
        loop.frame(0.1);
    }
    EXPECT_EQ(fpsText(), "60") << "the wait counts game time";
    pause().pauseGame();

    ASSERT_TRUE(h().runUntil([&] { return fpsText() != "60"; }, 2.0));
    // Frames and real time both keep counting through the pause. The 20 slow frames take 2 s, and
    // about 30 more at 60 a second complete the half second of game time, so the value is near 50
    // / 2.5 = 20. The cast keeps the division from dropping its fraction.
    const double expected = double(engine::Time::frameCount() - notedFrame) / (engine::Time::realtimeSinceStartup() - notedTime);
    EXPECT_EQ(fpsText(), std::to_string(engine::Mathf::roundToInt(expected)));
    EXPECT_LT(h().component<FPS>("Canvas/FPS").FramesPerSec, 60);
    EXPECT_GT(h().component<FPS>("Canvas/FPS").FramesPerSec, 10);
}

TEST(PauseInPlay, ThePlayFieldCarriesTheOverlayAndTheBackKeyPausesIt) {
    GameHarness h;
    h.startLevel("0000");
    h.frame();
    auto& pause = h.component<UIController>("Canvas/UIController");
    EXPECT_FALSE(h.object("Canvas/pausePanel").activeSelf());
    EXPECT_NE(h.scene().findPath("Canvas/PauseButton"), nullptr);
    EXPECT_NE(h.scene().findPath("Canvas/FPS"), nullptr);
    h.back();
    h.frame();
    EXPECT_TRUE(pause.paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    EXPECT_TRUE(h.object("Canvas/pausePanel").activeSelf());
    h.back();
    h.frame();
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_TRUE(waitForScene(h, "Main"));
}

TEST(PauseInPlay, APauseRightAfterALandingHoldsThePictureStill) {
    GameHarness h;
    h.startLevel("0000");
    // Pausing at the first landing catches the picture while anything the landing has set moving
    // may still be under way.
    ASSERT_TRUE(h.runUntil([&] { return !h.events("land").empty(); }, 10.0));
    h.back();
    h.frames(2);  // the press, then the first frame at a standing clock
    ASSERT_EQ(engine::Time::timeScale(), 0.0);
    const std::uint64_t picture = engine::FrameSignature::of(h.scene(), 540, 960);
    // Every frame is compared with the first paused picture, not with the one before it, so a slow
    // drift fails as surely as a jump. The assertion ends the test at the first frame that
    // differs.
    for (int f = 0; f < 120; ++f) {
        h.frame();
        ASSERT_EQ(engine::FrameSignature::of(h.scene(), 540, 960), picture) << "paused frame " << f;
    }
}

}  // namespace
}  // namespace huedrop::test
