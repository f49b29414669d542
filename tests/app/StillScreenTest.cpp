/*
 * Checks how many frames a paused, untouched screen takes before StillScreen reports it unchanged,
 * and that running time, a touch or the back key ends that. Every frame follows the same order:
 * beginFrame, then input if there is some, then one call of unchanged.
 */
#include "app/StillScreen.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace huedrop::app {
namespace {

// Gives the 1-based number of the first frame reported unchanged, or -1 if none is within limit. A
// result of settleFrames + 1 therefore means settleFrames frames were still drawn before it.
int framesUntilHeld(StillScreen& still, double timeScale, engine::Input& input, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
        input.beginFrame();
        if (still.unchanged(timeScale, input)) return frame;
    }
    return -1;
}

TEST(StillScreenTest, APausedUntouchedScreenIsHeldOnceTheLastFadesAreOver) {
    engine::Input input;
    StillScreen still;
    EXPECT_EQ(framesUntilHeld(still, 0.0, input, 100), StillScreen::settleFrames + 1);
    EXPECT_EQ(framesUntilHeld(still, 0.0, input, 1), 1) << "and it stays held";
}

TEST(StillScreenTest, RunningPlayOrATouchDrawsAgainAtOnce) {
    engine::Input input;
    StillScreen still;
    EXPECT_EQ(framesUntilHeld(still, 1.0, input, 200), -1) << "a running game is always drawn";
    ASSERT_GT(framesUntilHeld(still, 0.0, input, 100), 0);

    input.beginFrame();
    input.press({10, 10});
    EXPECT_FALSE(still.unchanged(0.0, input)) << "the pressed look must show";
    input.beginFrame();
    EXPECT_FALSE(still.unchanged(0.0, input)) << "held down";
    input.beginFrame();
    input.release({10, 10});
    EXPECT_FALSE(still.unchanged(0.0, input));
    EXPECT_EQ(framesUntilHeld(still, 0.0, input, 100), StillScreen::settleFrames + 1) << "the wait starts over";

    input.beginFrame();
    input.pressBack();
    EXPECT_FALSE(still.unchanged(0.0, input));
}

}  // namespace
}  // namespace huedrop::app
