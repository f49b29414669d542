// A window's frame durations: a steady display, seen a little off its beat each
// frame, runs one duration (its own rate exactly, where whole ticks make it) again
// and again, which a replay keeps as a count; whatever the display, the durations'
// sum keeps to the real clock.
#include "engine/app/FrameTicks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

namespace engine {
namespace {

struct Display {
    double rate;
    bool wholeTicks;  // 1/rate is a whole number of ticks
};

class FrameTicksAtRate : public testing::TestWithParam<Display> {};

INSTANTIATE_TEST_SUITE_P(Rates, FrameTicksAtRate,
                         testing::Values(Display{60, true}, Display{72, true}, Display{90, true}, Display{120, true},
                                         Display{144, true}, Display{240, true}, Display{165, false}, Display{75, false}),
                         [](const testing::TestParamInfo<Display>& info) { return std::to_string(int(info.param.rate)) + "Hz"; });

TEST_P(FrameTicksAtRate, ASteadyDisplayRunsOneDurationAndTheSumKeepsToTheClock) {
    const double rate = GetParam().rate;
    FrameTicks ticks;
    std::mt19937 random(9);
    std::uniform_real_distribution<double> offBeat(-0.0003, 0.0003);
    std::map<double, int> durations;
    double last = 0, sum = 0;
    int missed = 0, changes = 0;
    double previous = -1;
    for (int frame = 0; frame < int(rate) * 60; ++frame) {
        if (frame % 500 == 250) ++missed;  // a beat the page missed
        const double seen = double(frame + 1 + missed) / rate + offBeat(random);
        const double given = ticks.next(seen - last);
        last = seen;
        sum += given;
        ++durations[given];
        changes += given != previous;
        previous = given;
        ASSERT_LE(std::abs(sum - seen), FrameTicks::tolerance + 1e-9) << "frame " << frame;
        ASSERT_EQ(std::round(given * FrameTicks::perSecond), given * FrameTicks::perSecond) << "whole ticks";
    }
    if (GetParam().wholeTicks) {
        // Its own rate nearly every frame; a missed beat costs a longer frame and the way back.
        EXPECT_GE(durations[1.0 / rate] * 1.0, rate * 60 - 4.0 * (missed + 1)) << "1/" << rate << " s";
        EXPECT_LE(changes, 2 * missed + 3);
    }
}

TEST(FrameTicks, NoTimeOrABackwardClockIsAFrameOfNoTimeAndTheNextCatchesUp) {
    FrameTicks ticks;
    EXPECT_EQ(ticks.next(1.0 / 60), 12 / FrameTicks::perSecond);
    EXPECT_EQ(ticks.next(0), 0.0);
    EXPECT_EQ(ticks.next(-1), 0.0);
    EXPECT_EQ(ticks.next(std::nan("")), 0.0);
    // The frame after catches up the time the one of no time missed of the display's beat.
    EXPECT_EQ(ticks.next(2.0 / 60), 24 / FrameTicks::perSecond);
}

}  // namespace
}  // namespace engine
