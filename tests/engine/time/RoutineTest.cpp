/*
 * Exercises the routines a Behaviour starts, which are coroutines that wait for game time or for
 * the next frame, and the clock behind them. The routines note their progress in records or lists
 * that the tests read after stepping frames. A loaded scene has run its start methods by frame 0,
 * and a second of game time is sixty frames, so each expected frame number can be worked out from
 * the wait. Stopping routines or replacing the scene ends them where they are suspended. The last
 * test drives a Clock by hand, with no scene.
 */
#include "support/engine/EngineFixture.h"

#include "engine/scene/Behaviour.h"
#include "engine/time/Clock.h"

#include <ostream>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// Kept outside the coroutine, whose own locals are gone when the test looks. The frame starts at
// -1 because 0 is a real frame number.
struct Flags {
    int resumedAtFrame = -1;
    bool ended = false;
    bool destroyed = false;
};

// Sets a flag when the coroutine frame is torn down, whether it finished or not.
struct Witness {
    Flags* flags;
    ~Witness() { flags->destroyed = true; }
};

class Waiter : public Behaviour {
public:
    Flags* flags = nullptr;
    double seconds = 1.0;
    void start() override { startRoutine(wait()); }

private:
    Routine wait() {
        // A local of the coroutine, so it goes when the body ends or when the routine is torn down
        // during the wait. If destroyed is set and ended is not, the routine was cut off.
        Witness w{flags};
        co_await waitSeconds(seconds);
        flags->resumedAtFrame = int(Time::frameCount());
        flags->ended = true;
    }
};

class RoutineTest : public EngineFixture {
protected:
    Flags flags;
    void loadWaiter(double seconds) {
        loadScene([this, seconds](Scene& s) {
            auto& w = s.createObject("waiter").addComponent<Waiter>();
            // Both fields are filled in while the scene is being built, because start launches the
            // wait that reads them.
            w.flags = &flags;
            w.seconds = seconds;
        });
    }
};

TEST_F(RoutineTest, AOneSecondWaitEndsInTheFrameWhereASecondOfGameTimeHasPassed) {
    loadWaiter(1.0);
    frames(59);
    EXPECT_FALSE(flags.ended);
    frame();
    EXPECT_TRUE(flags.ended);
    // Started in frame 0, and 60 frames make the second.
    EXPECT_EQ(flags.resumedAtFrame, 60);
}

// The seconds are copied into the coroutine, but flags is a reference, so the record must live
// until the routine has finished.
Routine waitThenMark(double seconds, Flags& flags) {
    co_await waitSeconds(seconds);
    flags.resumedAtFrame = int(Time::frameCount());
    flags.ended = true;
}

// A behaviour whose routines all wait long is passed over until the soonest is
// due: a routine it is given meanwhile, shorter than those, keeps its own time.
TEST_F(RoutineTest, AShortWaitStartedBesideALongOneEndsOnItsOwnTime) {
    loadWaiter(5.0);
    frames(10);
    auto& waiter = SceneManager::current().activeScene()->require("waiter").requireComponent<Waiter>();
    Flags shortFlags, nextFlags;
    // Started at frame 10; half a second is 30 frames, so it is due at frame 40.
    waiter.startRoutine(waitThenMark(0.5, shortFlags));
    frames(29);
    EXPECT_FALSE(shortFlags.ended);
    frame();
    EXPECT_EQ(shortFlags.resumedAtFrame, 40);
    // Started at frame 40 with 15 frames to wait, which gives 55.
    waiter.startRoutine(waitThenMark(0.25, nextFlags));
    frames(15);
    EXPECT_EQ(nextFlags.resumedAtFrame, 55);
    // 55 + 244 is frame 299, one short of the 300 that the five seconds take from frame 0.
    frames(244);
    EXPECT_FALSE(flags.ended);
    frame();
    EXPECT_EQ(flags.resumedAtFrame, 300);
}

TEST_F(RoutineTest, AWaitStandsStillWhileTheTimeScaleIsZero) {
    loadWaiter(0.5);
    frames(10);
    Time::setTimeScale(0);
    frames(1000);
    EXPECT_FALSE(flags.ended);
    Time::setTimeScale(1);
    frames(20);
    EXPECT_TRUE(flags.ended) << "10 + 20 frames of game time is half a second";
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnersScene) {
    loadWaiter(100.0);
    frames(3);
    EXPECT_FALSE(flags.destroyed);
    // The new scene replaces the waiter's, three frames into a wait of a hundred seconds.
    loadScene([](Scene&) {}, "Other");
    EXPECT_TRUE(flags.destroyed);
    EXPECT_FALSE(flags.ended);
}

class FrameCounter : public Behaviour {
public:
    std::vector<std::int64_t> seen;
    void start() override { startRoutine(count()); }

private:
    Routine count() {
        seen.push_back(Time::frameCount());  // the first pass runs as the routine starts
        for (int i = 0; i < 3; ++i) {
            co_await nextFrame();
            seen.push_back(Time::frameCount());
        }
    }
};

TEST_F(RoutineTest, NextFrameResumesOncePerFrameAndTheFirstPassRunsAtOnce) {
    FrameCounter* counter = nullptr;
    loadScene([&](Scene& s) { counter = &s.createObject("c").addComponent<FrameCounter>(); });
    ASSERT_EQ(counter->seen, (std::vector<std::int64_t>{0}));
    // Two frames more than the routine needs, so a resume too many would show up as a 4.
    frames(5);
    EXPECT_EQ(counter->seen, (std::vector<std::int64_t>{0, 1, 2, 3}));
    EXPECT_EQ(counter->runningRoutines(), 0u);
}

// Restarts an animation the usual way: stop everything, then start afresh.
// Every pass of a routine is noted as "<generation>@<frame>".
class Restarter : public Behaviour {
public:
    std::vector<std::string> passes;
    bool restartInsideRoutine = false;
    int restartAtFrame = 3;
    int generation = 0;
    // The second routine is there to be stopped along with the first; a count of one running
    // routine after a restart proves that it was.
    void start() override {
        startRoutine(animate(generation));
        startRoutine(idle());
    }
    void update() override {
        if (!restartInsideRoutine && Time::frameCount() == restartAtFrame) restart();
    }
    void restart() {
        // Stopping has to come first, or the new routine would be stopped with the old ones.
        stopAllRoutines();
        startRoutine(animate(++generation));
    }

private:
    Routine animate(int gen) {
        for (int i = 0; i < 10; ++i) {
            passes.push_back(std::to_string(gen) + "@" + std::to_string(Time::frameCount()));
            // The generation check keeps the replacement from restarting too: its first pass runs
            // in this same frame, so without the check the restarts would nest without end.
            if (restartInsideRoutine && gen == 0 && Time::frameCount() == restartAtFrame) {
                restart();
                co_await nextFrame();  // a stopped routine never comes back, wherever it waits
                passes.push_back("stopped routine resumed");
            }
            co_await nextFrame();
        }
    }
    Routine idle() {
        // Never finishes by itself, so it counts as running until it is stopped.
        for (;;) co_await waitSeconds(0.01);
    }
};

struct RestartCase {
    const char* name;
    bool insideRoutine;
    std::vector<std::string> passes;  // over frames 0 to 6
    // GoogleTest finds this by its name and prints the case's name in messages instead of its raw
    // bytes.
    friend void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }
};

class RoutineRestart : public RoutineTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RoutineRestart, StopAllThenStartKeepsOnlyTheReplacement) {
    Restarter* r = nullptr;
    loadScene([&](Scene& s) {
        r = &s.createObject("r").addComponent<Restarter>();
        r->restartInsideRoutine = GetParam().insideRoutine;
    });
    frames(6);
    EXPECT_EQ(r->passes, GetParam().passes);
    EXPECT_EQ(r->runningRoutines(), 1u) << "the other routine stopped with the first";
    // Called between frames, so the first pass is noted at once as "2@6", and the next frame adds
    // "2@7".
    r->restart();
    frame();
    EXPECT_EQ(r->passes.back(), "2@7");
    EXPECT_EQ(r->runningRoutines(), 1u);
}

INSTANTIATE_TEST_SUITE_P(From, RoutineRestart,
                         ::testing::Values(
                             // The replacement's first pass runs within the old routine's pass of frame 3.
                             RestartCase{"InsideTheStoppedRoutine", true, {"0@0", "0@1", "0@2", "0@3", "1@3", "1@4", "1@5", "1@6"}},
                             // Update runs before the routines: the old one never sees frame 3.
                             RestartCase{"InUpdate", false, {"0@0", "0@1", "0@2", "1@3", "1@4", "1@5", "1@6"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClockTest, FrameTimeIsCappedAndScaledWhileRealTimeIsNot) {
    Clock clock;
    // More than the cap, so game time gains just the maximum while real time gains the full 2
    // seconds.
    clock.advance(2.0);
    EXPECT_DOUBLE_EQ(clock.deltaTime(), Clock::maximumDeltaTime);
    EXPECT_DOUBLE_EQ(clock.realtimeSinceStartup(), 2.0);
    clock.setTimeScale(0);
    // At scale 0 game time stays where it was; unscaled and real time still gain the 0.1.
    clock.advance(0.1);
    EXPECT_DOUBLE_EQ(clock.deltaTime(), 0.0);
    EXPECT_DOUBLE_EQ(clock.unscaledDeltaTime(), 0.1);
    EXPECT_DOUBLE_EQ(clock.time(), Clock::maximumDeltaTime);
    EXPECT_DOUBLE_EQ(clock.realtimeSinceStartup(), 2.1);
    EXPECT_EQ(clock.frameCount(), 2);
    clock.setTimeScale(1);
    // Counts from here, so the time gathered by the earlier steps is left out of the 0.25.
    clock.markLevelLoad();
    clock.advance(0.25);
    EXPECT_DOUBLE_EQ(clock.timeSinceLevelLoad(), 0.25);
}

}  // namespace
}  // namespace engine::test
