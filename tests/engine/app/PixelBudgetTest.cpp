/*
 * Feeds PixelBudget made-up frame lengths on a clock of the test's own and checks when its scale
 * steps and where it stops. Feed carries that clock and the list of changes from call to call, so
 * a hold of three seconds can build up over several runs of frames. Slow frames take the scale
 * down by halves to 1, and fast ones take it back up to the device ratio. The remaining cases are
 * those that must change nothing: frames near the budget, brief slow patches, presses, full
 * sharpness and bad numbers.
 */
#include "engine/app/PixelBudget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace engine::test {
namespace {

// Frames of `length` seconds back to back from `clock` on for `seconds`, on the test's
// own clock; every change of scale with the time it came.
struct Feed {
    explicit Feed(PixelBudget& b) : budget(b) {}
    PixelBudget& budget;
    double clock = 0.0;
    std::vector<std::pair<double, float>> changes;

    Feed& frames(double length, double seconds, bool pressed = false) {
        // The small slack absorbs the rounding of the summed clock: half a second of 1/30 s frames
        // is 15 frames, and without it a sum just short of the end could add a sixteenth.
        for (const double end = clock + seconds; clock < end - 1e-9;) {
            // The clock moves first, so the budget is given the time at which the frame ended.
            clock += length;
            if (budget.frame(clock, length, pressed)) changes.emplace_back(clock, budget.scale());
        }
        return *this;
    }
};

constexpr double slow = 1.0 / 30.0, fast = 1.0 / 200.0, edge = 1.0 / 55.0;

TEST(PixelBudgetTest, SlowFramesStepTheScaleDownAfterTheHoldAndNeverBelowOne) {
    PixelBudget budget(3.0f);
    ASSERT_EQ(budget.scale(), 3.0f) << "frames start as sharp as the screen";
    Feed feed(budget);
    feed.frames(slow, 2.9);
    EXPECT_TRUE(feed.changes.empty()) << "a step before the hold of three seconds";
    // Four steps of three seconds need about 12 s, so 20 s leaves time for a fifth one to show.
    feed.frames(slow, 20.0);
    ASSERT_EQ(feed.changes.size(), 4u) << "3 -> 2.5 -> 2 -> 1.5 -> 1, then no lower";
    EXPECT_NEAR(feed.changes[0].first, 3.0, 0.1);
    for (std::size_t i = 1; i < feed.changes.size(); ++i)
        EXPECT_GE(feed.changes[i].first - feed.changes[i - 1].first, 3.0) << "steps held apart";
    EXPECT_EQ(budget.scale(), 1.0f);
}

TEST(PixelBudgetTest, FramesWithRoomStepBackUpToTheDeviceRatioAndNoFurther) {
    PixelBudget budget(2.0f);
    Feed feed(budget);
    feed.frames(slow, 10.0);
    ASSERT_EQ(budget.scale(), 1.0f);
    feed.changes.clear();
    // Two steps up reach the ratio of 2; the rest of the 20 s would show a step past it.
    feed.frames(fast, 20.0);
    ASSERT_EQ(feed.changes.size(), 2u);
    EXPECT_EQ(feed.changes[0].second, 1.5f);
    EXPECT_EQ(budget.scale(), 2.0f);
}

TEST(PixelBudgetTest, FramesNearTheBudgetOrABriefSlowPatchChangeNothing) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> frames;  // length, for how long; repeated
    };
    const Case cases[] = {
        // A little over the budget: not slow enough to drop sharpness, and at a
        // lower scale the finer picture would not fit with room: it stays where it is.
        {"frames a little over the budget", {{edge, 30.0}}},
        {"half a second of slow frames now and then", {{fast, 2.0}, {slow, 0.5}, {fast, 2.0}, {slow, 0.5}, {fast, 2.0}}},
        {"one long frame a second", {{fast, 0.95}, {0.2, 0.2}, {fast, 0.95}, {0.2, 0.2}, {fast, 0.95}, {0.2, 0.2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBudget budget(3.0f);
        Feed feed(budget);
        for (const auto& [length, seconds] : c.frames) feed.frames(length, seconds);
        // The message is built only when the check fails, so front() is never asked of an empty
        // list.
        EXPECT_TRUE(feed.changes.empty()) << "changed to " << budget.scale() << " at " << feed.changes.front().first << " s";
    }
    // Sharpness lost on the edge of the budget does not come back there either.
    PixelBudget budget(3.0f);
    Feed feed(budget);
    // Long enough for the step at about 3 s, too short for the next, due no sooner than 6 s.
    feed.frames(slow, 3.5);
    ASSERT_EQ(budget.scale(), 2.5f);
    feed.changes.clear();
    // Going from 2.5 to 3 means (3 / 2.5)² = 1.44 times the pixels: 14.3 ms would become about
    // 20.6 ms, longer even than an edge frame's 18.2 ms.
    feed.frames(1.0 / 70.0, 30.0);
    EXPECT_TRUE(feed.changes.empty()) << "a finer picture would take 1.44 times as long: over the room left";
}

TEST(PixelBudgetTest, AFrameThatHandledAPressNeverChangesTheScaleAndTheNextOneDoes) {
    PixelBudget budget(3.0f);
    Feed feed(budget);
    // 89 frames end at about 2.97 s, just before the hold is over; the pressed frames then run
    // well past it.
    feed.frames(slow, 2.95);
    ASSERT_TRUE(feed.changes.empty());
    feed.frames(slow, 0.5, true);
    EXPECT_TRUE(feed.changes.empty()) << "changed in a frame that handled a press";
    EXPECT_EQ(budget.scale(), 3.0f);
    // A length equal to the duration makes exactly one frame.
    feed.frames(slow, slow);
    ASSERT_EQ(feed.changes.size(), 1u) << "the first frame without a press takes the step that was due";
    EXPECT_EQ(budget.scale(), 2.5f);
}

TEST(PixelBudgetTest, FullKeepsTheDeviceRatioAndAutoStartsFromIt) {
    PixelBudget budget(3.0f);
    Feed feed(budget);
    feed.frames(slow, 4.0);
    ASSERT_EQ(budget.scale(), 2.5f);
    budget.setAuto(false);
    EXPECT_FALSE(budget.isAuto());
    EXPECT_EQ(budget.scale(), 3.0f) << "full sharpness at once";
    feed.frames(slow, 20.0);
    EXPECT_EQ(budget.scale(), 3.0f);
    budget.setAuto(true);
    feed.changes.clear();
    // The 20 s of slow frames on full sharpness count for nothing here: the hold begins at the
    // switch.
    feed.frames(slow, 2.9);
    EXPECT_TRUE(feed.changes.empty()) << "back on auto, the frames are watched for a hold before a step";
    feed.frames(slow, 0.5);
    EXPECT_EQ(budget.scale(), 2.5f);
}

TEST(PixelBudgetTest, ABadRatioOrFrameTimeIsIgnored) {
    for (const float ratio : {0.0f, -2.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(ratio);
        PixelBudget budget(ratio);
        EXPECT_EQ(budget.scale(), 1.0f);
        EXPECT_EQ(budget.deviceRatio(), 1.0f);
    }
    PixelBudget budget(2.0f);
    // The clock runs to 9.99 s, over three holds, so bad frames would have time to cause a step if
    // they were counted.
    for (int i = 0; i < 1000; ++i) {
        const double now = 0.01 * i;
        EXPECT_FALSE(budget.frame(now, std::numeric_limits<double>::quiet_NaN(), false));
        EXPECT_FALSE(budget.frame(now, -1.0, false));
        EXPECT_FALSE(budget.frame(std::numeric_limits<double>::infinity(), slow, false));
    }
    EXPECT_EQ(budget.scale(), 2.0f);
}

}  // namespace
}  // namespace engine::test
