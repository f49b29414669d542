#include "support/engine/EngineFixture.h"

#include "engine/prefs/PrefTestSupport.h"

#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/PrefStore.h"
#include "engine/core/Screen.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Clock.h"

#include <chrono>
#include <functional>
#include <thread>

namespace engine::test {
namespace {

class StepCounter : public Behaviour {
public:
    int fixed = 0;
    void fixedUpdate() override { ++fixed; }
};

struct StepCase {
    int frames;
    double frameSeconds;
    double timeScale;
    int steps;
};
// GoogleTest finds this through the type's namespace, so it has to stay beside StepCase; without
// it a failing case is printed as raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.frames << " frames of " << c.frameSeconds << " s at time scale " << c.timeScale;
}

class FixedStepTest : public EngineFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepTest, PhysicsStepsFollowGameTime) {
    const StepCase c = GetParam();
    StepCounter* counter = nullptr;
    loadScene([&](Scene& s) { counter = &s.createObject("c").addComponent<StepCounter>(); });
    Time::setTimeScale(c.timeScale);
    frames(c.frames, c.frameSeconds);
    // The component's own count and the loop's count must agree, so a step that the loop counts
    // but does not pass on to behaviours fails here.
    EXPECT_EQ(counter->fixed, c.steps);
    EXPECT_EQ(Engine::loop().physicsSteps(), c.steps);
}

// Fifty steps in one second make a step 0.02 s. The frame rate must not matter, hence the same 50
// for 60 and 120 frames. A 5 s frame capped at 1/3 s holds 16 whole steps (0.333 / 0.02 = 16.7).
INSTANTIATE_TEST_SUITE_P(Frames, FixedStepTest,
                         ::testing::Values(StepCase{60, 1.0 / 60, 1.0, 50},   // a second of frames
                                           StepCase{60, 1.0 / 60, 0.0, 0},    // paused: none at all
                                           StepCase{120, 1.0 / 120, 1.0, 50},
                                           StepCase{1, 5.0, 1.0, 16}));       // a stall is capped at 1/3 s

class Quitter : public Behaviour {
public:
    void update() override { gameObject().scene().destroy(gameObject()); }
};

// As a plain TEST_F this has no parameter, so GetParam() must not be called here.
TEST_F(FixedStepTest, ASceneChangeHappensAtTheEndOfTheFrameAndTheNewSceneIsSetUpBeforeItsFirstFrame) {
    int setUps = 0;
    class SetUpCounter : public Behaviour {
    public:
        // Set by the scene builder after addComponent returns, so the test relies on start()
        // running later than that.
        int* count = nullptr;
        void start() override { ++*count; }
    };
    loadScene([](Scene& s) { s.createObject("old"); });
    SceneManager::current().registerScene("Next", [&](Scene& s) {
        s.createObject("new").addComponent<SetUpCounter>().count = &setUps;
    });
    SceneManager::current().loadScene("Next");
    EXPECT_EQ(SceneManager::current().activeScene()->name(), "Test") << "nothing changes before the frame ends";
    frame();
    EXPECT_EQ(SceneManager::current().activeScene()->name(), "Next");
    EXPECT_EQ(setUps, 1);
    // The frame that made the change belongs to the old scene: none of its time counts for the new
    // one.
    EXPECT_DOUBLE_EQ(Time::timeSinceLevelLoad(), 0.0);
    // An unregistered name fails at the call itself, not at the end of the frame.
    EXPECT_THROW(SceneManager::current().loadScene("Nowhere"), std::invalid_argument);
}

// The records file's value of a key, waiting up to `most` of real time for it to become `want`.
int onDiskSoon(const std::filesystem::path& file, const std::string& key, int want, std::chrono::milliseconds most) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const auto entries = PrefFileFormat::parse(prefs_test::readFile(file)).entries;
        // -1 stands for a key that is not in the file yet, so it is no use as a wanted value.
        const int value = entries.count(key) ? entries.at(key) : -1;
        // The file is read before the clock is looked at, so there is at least one read. When time
        // runs out the last value comes back, and the caller's check shows it.
        if (value == want || std::chrono::steady_clock::now() - start >= most) return value;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

struct StopCase {
    const char* what;
    std::function<void()> beforeFrame;  // after the frame's input is cleared
    bool writesAtOnce;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }

class RecordWritesTest : public EngineFixture, public ::testing::WithParamInterface<StopCase> {
protected:
    prefs_test::TempFolder folder;  // outlives the engine's shutdown in TearDown
};

// During play a change after the first waits for the end of its interval (two
// seconds of the engine's real clock); when play stops it goes at the end of the frame.
TEST_P(RecordWritesTest, AChangeWaitsForItsIntervalOnlyWhilePlayGoesOn) {
    const StopCase& c = GetParam();
    const auto file = folder / "records.txt";
    Engine::Options options;
    options.seed = 7;
    options.prefs = file;
    Engine::start(options);
    loadScene([](Scene& s) { s.createObject("field"); });
    SceneManager::current().registerScene("Other", [](Scene& s) { s.createObject("elsewhere"); });

    Prefs::setInt("0003", 1);
    frame(0.1);
    ASSERT_EQ(onDiskSoon(file, "0003", 1, std::chrono::seconds(2)), 1) << "the first change goes at once";
    Prefs::setInt("0003", 2);
    // The input is cleared by hand and the loop run directly, so that what beforeFrame does to the
    // input, such as losing the focus, comes after the clearing.
    Input::current().beginFrame();
    c.beforeFrame();
    Engine::loop().frame(0.1);
    if (c.writesAtOnce) {
        EXPECT_EQ(onDiskSoon(file, "0003", 2, std::chrono::seconds(2)), 2);
    } else {
        // Here the wait is meant to run out: the old value 1 must still be there after 300 ms.
        // That costs real time but no engine time.
        EXPECT_EQ(onDiskSoon(file, "0003", 2, std::chrono::milliseconds(300)), 1) << "it went before its interval";
        // The frame above gave 0.1 s and these give 19 x 0.1 = 1.9 s, which makes the two seconds.
        frames(19, 0.1);  // two seconds since the first went
        EXPECT_EQ(onDiskSoon(file, "0003", 2, std::chrono::seconds(2)), 2) << "it never went at the end of its interval";
    }
}

// The actions are stored as functions because they need a running engine; they run inside the
// test, after Engine::start.
INSTANTIATE_TEST_SUITE_P(
    Moments, RecordWritesTest,
    ::testing::Values(StopCase{"play goes on", [] {}, false},
                      StopCase{"the game pauses", [] { Time::setTimeScale(0); }, true},
                      StopCase{"the window loses the focus", [] { Input::current().loseFocus(); }, true},
                      StopCase{"another scene comes", [] { SceneManager::current().loadScene("Other"); }, true}));

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// A watched play and the menu after it start the engine afresh on the same phone:
// the turn card and the touch layout must still know the screen is held in the hand.
TEST(EngineStart, BeginsHandheldAsTheDeviceIsWhateverTheRunBeforeSet) {
    for (const bool device : {true, false}) {
        Screen::setDeviceHandheld(device);
        Screen::setHandheld(!device);
        Engine::start(Engine::Options{});
        EXPECT_EQ(Screen::handheld(), device);
    }
    Screen::setDeviceHandheld(false);
    Engine::start(Engine::Options{});
}

}  // namespace
}  // namespace engine::test
