#include "support/engine/EngineFixture.h"

#include "engine/scene/Behaviour.h"
#include "engine/time/Clock.h"

namespace engine::test {
namespace {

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
    EXPECT_EQ(flags.resumedAtFrame, 60);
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
    frames(5);
    EXPECT_EQ(counter->seen, (std::vector<std::int64_t>{0, 1, 2, 3}));
    EXPECT_EQ(counter->runningRoutines(), 0u);
}

TEST(ClockTest, FrameTimeIsCappedAndScaledWhileRealTimeIsNot) {
    Clock clock;
    clock.advance(2.0);
    EXPECT_DOUBLE_EQ(clock.deltaTime(), Clock::maximumDeltaTime);
    EXPECT_DOUBLE_EQ(clock.realtimeSinceStartup(), 2.0);
    clock.setTimeScale(0);
    clock.advance(0.1);
    EXPECT_DOUBLE_EQ(clock.deltaTime(), 0.0);
    EXPECT_DOUBLE_EQ(clock.unscaledDeltaTime(), 0.1);
    EXPECT_DOUBLE_EQ(clock.time(), Clock::maximumDeltaTime);
    EXPECT_DOUBLE_EQ(clock.realtimeSinceStartup(), 2.1);
    EXPECT_EQ(clock.frameCount(), 2);
    clock.setTimeScale(1);
    clock.markLevelLoad();
    clock.advance(0.25);
    EXPECT_DOUBLE_EQ(clock.timeSinceLevelLoad(), 0.25);
}

}  // namespace
}  // namespace engine::test
