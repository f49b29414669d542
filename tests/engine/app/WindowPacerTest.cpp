#include "engine/app/MainLoop.h"
#include "engine/app/PacerClock.h"
#include "engine/app/WindowPacer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

namespace engine {
namespace {

// A clock that moves only when the pacer sleeps or a frame "works", so that
// what the pacer decides is seen whatever else the machine is doing. Each
// reading moves it a microsecond, as a real clock would: a pacer that spins
// on the clock instead of sleeping shows as thousands of readings.
class SteppedClock final : public PacerClock {
public:
    double now() override {
        ++readings;
        t += 1e-6;
        return t;
    }
    void sleep(double seconds) override {
        sleeps.push_back(seconds);
        t += seconds;
        if (onSleep) onSleep(sleeps.size());
    }
    void work(double seconds) { t += seconds; }
    double slept() const { return std::accumulate(sleeps.begin(), sleeps.end(), 0.0); }

    double t = 1000.0;
    long readings = 0;
    std::vector<double> sleeps;
    std::function<void(std::size_t)> onSleep;
};

TEST(WindowPacer, HoldsFramesToSixtyASecondBySleepingNotSpinning) {
    if (MainLoop::platformPaces()) GTEST_SKIP() << "the browser paces the frames here; the window's pacer stays out";
    SteppedClock clock;
    WindowPacer pacer(1.0 / 60.0, clock);
    const double start = clock.now();
    pacer.beginFrame();
    for (int i = 0; i < 30; ++i) {
        pacer.endFrame();  // frames that cost nothing: all the time is the limiter's
        pacer.beginFrame();
    }
    EXPECT_NEAR(clock.now() - start, 30 / 60.0, 0.001);
    EXPECT_EQ(clock.sleeps.size(), 30u) << "one sleep a frame";
    EXPECT_LT(clock.readings, 100) << "the pacer read the clock over and over instead of sleeping";
}

TEST(WindowPacer, RealClockSleepsAboutWhatItIsAsked) {
    // At least the time asked (never early); the upper side is the machine's, not the pacer's.
    PacerClock& clock = PacerClock::real();
    const double before = clock.now();
    clock.sleep(0.02);
    EXPECT_GE(clock.now() - before, 0.02 - 0.001);
}

TEST(WindowPacer, AddsNothingToFramesThatAlreadyTookAPeriod) {
    // As under vsync, or on a slow machine: each frame's work already fills its period.
    SteppedClock clock;
    WindowPacer pacer(1.0 / 60.0, clock);
    for (int i = 0; i < 10; ++i) {
        pacer.beginFrame();
        clock.work(0.018);
        pacer.endFrame();
    }
    EXPECT_TRUE(clock.sleeps.empty()) << "it still sleeps on top of frames that are already late: " << clock.slept() << " s";
}

// The idle wait needs SDL's event queue; no video driver is opened, so it takes
// the path of drivers that cannot sleep on their display connection.
class WindowPacerIdle : public ::testing::Test {
protected:
    void SetUp() override {
        if (MainLoop::platformPaces()) GTEST_SKIP() << "the browser paces the frames here; the window's pacer stays out";
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        if (SDL_WasInit(SDL_INIT_EVENTS)) {
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
        }
    }
    SteppedClock clock;
};

TEST_F(WindowPacerIdle, WithoutInputSleepsTheWholeWaitWakingNoMoreOftenThanFrames) {
    WindowPacer pacer(1.0 / 60.0, clock);
    const double start = clock.now();
    pacer.idle(0.25);
    const double waited = clock.now() - start;
    EXPECT_GT(waited, 0.25 - 1.0 / 60.0 - 0.005);
    EXPECT_LE(waited, 0.25 + 0.001);
    // SDL's own wait looks every millisecond where the driver cannot block: some 250 wake-ups here.
    EXPECT_LE(clock.sleeps.size(), std::size_t(0.25 * 60 + 1)) << "the idle wait woke more often than a frame would";
}

TEST_F(WindowPacerIdle, InputEndsTheWaitAndStaysQueuedForTheNextFrame) {
    WindowPacer pacer(1.0 / 60.0, clock);
    // The tap arrives during the third period of the wait.
    clock.onSleep = [](std::size_t sleeps) {
        if (sleeps != 3) return;
        SDL_Event tap{};
        tap.type = SDL_MOUSEBUTTONDOWN;
        tap.button.button = SDL_BUTTON_LEFT;
        SDL_PushEvent(&tap);
    };
    pacer.idle(5.0);
    EXPECT_EQ(clock.sleeps.size(), 3u) << "a tap did not end the idle wait at the next look";
    SDL_Event got{};
    ASSERT_EQ(SDL_PollEvent(&got), 1) << "the idle wait took the tap out of the queue";
    EXPECT_EQ(got.type, Uint32(SDL_MOUSEBUTTONDOWN));

    // What woke it is answered at once: the next frame is held no longer than a period.
    clock.sleeps.clear();
    pacer.beginFrame();
    pacer.endFrame();
    EXPECT_LE(clock.slept(), 1.0 / 60.0 + 1e-9);
}

}  // namespace
}  // namespace engine
