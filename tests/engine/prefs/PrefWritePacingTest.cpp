/*
 * Runs PrefWritePacing on clocks the tests set by hand and checks when due() says yes. A table of
 * cases replays steps that move the time and then either report a hand-over or ask; the remaining
 * tests cover a restart, the default clock and the form that waits on two clocks. The pacing reads
 * the time through lambdas that capture local variables by reference, so the time has to be
 * assigned before the call that should see it.
 */
#include "engine/prefs/PrefWritePacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::PrefWritePacing;

namespace {

// A clock moved to `at`, then either a hand-over or the question whether one is due.
struct Step {
    // May run backwards or be no number; the test passes it to the clock unchanged.
    double at;
    bool handOver;   // hands over at that moment (else asks)
    // Read only for a step that asks.
    bool due = false;
};

struct PacingCase {
    std::string what;
    double interval;
    std::vector<Step> steps;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its description
// instead of dumping its bytes.
void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.what; }

class PrefWritePacingTest : public ::testing::TestWithParam<PacingCase> {};

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double endless = std::numeric_limits<double>::infinity();

}  // namespace

TEST_P(PrefWritePacingTest, SaysWhenPendingChangesAreDue) {
    const PacingCase& c = GetParam();
    double now = 0;
    PrefWritePacing pacing(c.interval, [&] { return now; });
    // One pacing object serves the whole case, so every answer depends on the hand-overs in the
    // steps before it.
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        now = s.at;
        if (s.handOver) pacing.handedOver();
        else EXPECT_EQ(pacing.due(), s.due) << "step " << i << " at " << s.at;
    }
}

// The end of the interval counts as due: after a hand-over at 10 with an interval of 2, 11.999 is
// too early and 12 is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefWritePacingTest,
    ::testing::Values(
        PacingCase{"nothing went yet: due at once", 2.0, {{5.0, false, true}}},
        PacingCase{"after a hand-over: due again two seconds later, not before",
                   2.0,
                   {{10.0, true}, {10.0, false, false}, {11.999, false, false}, {12.0, false, true}, {40.0, false, true}}},
        PacingCase{"each hand-over starts a new interval",
                   2.0,
                   {{1.0, true}, {3.5, false, true}, {3.5, true}, {4.0, false, false}, {5.5, false, true}}},
        PacingCase{"a clock started again owes no wait", 2.0, {{100.0, true}, {0.5, false, true}}},
        PacingCase{"a clock that makes no sense owes no wait", 2.0, {{1.0, true}, {notANumber, false, true}}},
        PacingCase{"an interval of 0: every frame", 0.0, {{1.0, true}, {1.0, false, true}}},
        PacingCase{"a negative interval: every frame", -3.0, {{1.0, true}, {1.0, false, true}}},
        PacingCase{"an interval that is no number: every frame", notANumber, {{1.0, true}, {1.0, false, true}}},
        PacingCase{"an endless interval: every frame", endless, {{1.0, true}, {1.0, false, true}}}));

// The clock stands at 7 throughout, so only restart() can turn the answer.
TEST(PrefWritePacing, ARestartForgetsTheLastHandOver) {
    double now = 7.0;
    PrefWritePacing pacing(2.0, [&] { return now; });
    pacing.handedOver();
    ASSERT_FALSE(pacing.due());
    pacing.restart();
    EXPECT_TRUE(pacing.due());
}

// An hour is long enough that even a slow machine cannot pass it between two calls.
TEST(PrefWritePacing, WithoutAClockItRunsOnTheMachinesSteadyClock) {
    PrefWritePacing pacing(3600.0);
    EXPECT_TRUE(pacing.due());
    pacing.handedOver();
    EXPECT_FALSE(pacing.due()) << "an hour has not passed";
    EXPECT_EQ(PrefWritePacing(0.25).interval(), 0.25);
}

// A run far faster than real time: its own clock passes the interval many times
// over before the wall's does, and the hand-over waits for both.
TEST(PrefWritePacing, OnBothClocksItIsDueOnceEachHasPassedTheInterval) {
    struct Moment {
        double clock, wall;
        bool due;
    };
    double clock = 0, wall = 1000;
    PrefWritePacing pacing = PrefWritePacing::onBothClocks(2.0, [&] { return clock; }, [&] { return wall; });
    EXPECT_TRUE(pacing.due()) << "nothing went yet";
    pacing.handedOver();
    // No hand-over happens between these rows, so the last one stays at clock 0, wall 1000. At
    // wall 1000.5 only half a second of the two has passed, at 1002 exactly two.
    const Moment moments[] = {
        {3600.0, 1000.5, false},  // an hour of play in half a second of the wall's
        {3600.0, 1002.0, true},
        {3601.0, 1500.0, true},
        {0.5, 1001.0, false},     // the run's clock started again: only the wall's is owed
    };
    for (const Moment& m : moments) {
        clock = m.clock;
        wall = m.wall;
        EXPECT_EQ(pacing.due(), m.due) << "clock " << m.clock << ", wall " << m.wall;
    }
    clock = 1.0;
    wall = 1010.0;
    pacing.handedOver();
    wall = 1020.0;
    EXPECT_FALSE(pacing.due()) << "the wall's interval passed, the run's own has not";
    pacing.restart();
    EXPECT_TRUE(pacing.due()) << "a restart forgets both";
}
