#include "engine/app/MainLoop.h"
#include "engine/app/WindowPacer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace engine {
namespace {

TEST(WindowPacer, HoldsFramesToSixtyASecondBySleepingNotSpinning) {
    if (MainLoop::platformPaces()) GTEST_SKIP() << "the browser paces the frames here; the window's pacer stays out";
    WindowPacer pacer(1.0 / 60.0);
    const std::clock_t cpuStart = std::clock();
    const double start = WindowPacer::now();
    pacer.beginFrame();
    for (int i = 0; i < 30; ++i) {
        pacer.endFrame();  // frames that cost nothing: all the time is the limiter's
        pacer.beginFrame();
    }
    const double wall = WindowPacer::now() - start;
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    EXPECT_GT(wall, 30 / 60.0 - 0.02);
    EXPECT_LT(wall, 30 / 60.0 + 0.1);
    EXPECT_LT(cpu, wall * 0.2) << "the pacer used the processor while waiting";
}

TEST(WindowPacer, AddsNothingToFramesThatAlreadyTookAPeriod) {
    // As under vsync, or on a slow machine: each frame's work already fills its period.
    WindowPacer pacer(1.0 / 60.0);
    double waited = 0;
    for (int i = 0; i < 10; ++i) {
        pacer.beginFrame();
        SDL_Delay(18);
        const double before = WindowPacer::now();
        pacer.endFrame();
        waited += WindowPacer::now() - before;
    }
    EXPECT_LT(waited, 0.01) << "it still sleeps on top of frames that are already late";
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
    static long sleepsSoFar() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    }
};

TEST_F(WindowPacerIdle, WithoutInputSleepsTheWholeWaitWakingNoMoreOftenThanFrames) {
    WindowPacer pacer(1.0 / 60.0);
    const long sleepsBefore = sleepsSoFar();
    const double start = WindowPacer::now();
    pacer.idle(0.25);
    const double wall = WindowPacer::now() - start;
    EXPECT_GT(wall, 0.25 - 1.0 / 60.0 - 0.005);
    EXPECT_LT(wall, 0.25 + 0.1);
    // SDL's own wait looks every millisecond where the driver cannot block: some 250 wake-ups here.
    EXPECT_LE(sleepsSoFar() - sleepsBefore, 0.25 * 60 + 5) << "the idle wait woke more often than a frame would";
}

TEST_F(WindowPacerIdle, InputEndsTheWaitAndStaysQueuedForTheNextFrame) {
    WindowPacer pacer(1.0 / 60.0);
    std::thread poster([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        SDL_Event tap{};
        tap.type = SDL_MOUSEBUTTONDOWN;
        tap.button.button = SDL_BUTTON_LEFT;
        SDL_PushEvent(&tap);
    });
    const double start = WindowPacer::now();
    pacer.idle(5.0);
    const double wall = WindowPacer::now() - start;
    poster.join();
    EXPECT_LT(wall, 1.0) << "a tap did not end the idle wait";
    SDL_Event got{};
    ASSERT_EQ(SDL_PollEvent(&got), 1) << "the idle wait took the tap out of the queue";
    EXPECT_EQ(got.type, Uint32(SDL_MOUSEBUTTONDOWN));

    // What woke it is answered at once: the next frame is held no longer than a period.
    pacer.beginFrame();
    const double before = WindowPacer::now();
    pacer.endFrame();
    EXPECT_LT(WindowPacer::now() - before, 1.0 / 60.0 + 0.005);
}

}  // namespace
}  // namespace engine
