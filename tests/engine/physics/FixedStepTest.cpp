// The frame loop's accumulator decides how many physics steps run, and each
// step advances the world by exactly one fixed step.

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Feeds the engine loop frames of chosen length and compares the physics step counter before and
// after, so scaling, capping and left-over time are checked through their sum. Two further tests
// look at the world itself: how far a body falls in one second, and that a refused step leaves it
// alone.
class FixedStepTest : public PhysicsTest {};

struct FrameCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    int frames;
    double frameSeconds;
    double timeScale;
    // Total over all frames: HalfSpeed gives 60 * 1/60 * 0.5 = 0.5 s, which is 25 steps of 0.02 s.
    long long expectedSteps;
};

class FixedStepCount : public FixedStepTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FixedStepCount, StepsFollowScaledGameTime) {
    const FrameCase& c = GetParam();
    GameObject& body = block("Body", {0.0f, 100.0f, 0.0f});
    body.getComponent<Rigidbody>()->setUseGravity(true);
    Clock::current().setTimeScale(c.timeScale);
    // The counter is a running total, so only its growth is compared.
    const long long before = Engine::loop().physicsSteps();
    for (int i = 0; i < c.frames; ++i) Engine::loop().frame(c.frameSeconds);
    EXPECT_EQ(Engine::loop().physicsSteps() - before, c.expectedSteps);
    if (c.expectedSteps == 0) {
        EXPECT_EQ(body.position().y, 100.0f) << "no step, yet the body moved";
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, FixedStepCount,
                         ::testing::Values(FrameCase{"SecondAt60Hz", 60, 1.0 / 60, 1.0, 50},
                                           FrameCase{"SecondAt30Hz", 30, 1.0 / 30, 1.0, 50},
                                           FrameCase{"SecondAt144Hz", 144, 1.0 / 144, 1.0, 50},
                                           FrameCase{"HalfSpeed", 60, 1.0 / 60, 0.5, 25},
                                           FrameCase{"Paused", 60, 1.0 / 60, 0.0, 0},
                                           // A 1 s stall counts as 1/3 s: 16 steps, not 50.
                                           FrameCase{"StallIsCapped", 1, 1.0, 1.0, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FixedStepTest, EachStepIsOneSubstepOfTheFixedStep) {
    world().setGravity({0.0f, -10.0f, 0.0f});
    GameObject& body = block("Body", {0.0f, 100.0f, 0.0f});
    for (int i = 0; i < 60; ++i) Engine::loop().frame(1.0 / 60);
    // 50 semi-implicit Euler steps of 0.02 s under -10: y drops by 10 * 0.02^2 * (50 * 51 / 2).
    EXPECT_NEAR(body.position().y, 100.0f - 5.1f, 1e-3f);
    // Speed alone can't reveal substeps: two of 0.01 s per step would also end at -10, but drop
    // 5.05 instead of 5.1, which the height check rejects.
    EXPECT_NEAR(body.getComponent<Rigidbody>()->velocity().y, -10.0f, 1e-4f);
}

TEST_F(FixedStepTest, ZeroOrNegativeStepChangesNothing) {
    // No frame runs here, so the body is still waiting to join when step is called directly.
    GameObject& body = block("Body", {0.0f, 100.0f, 0.0f});
    EXPECT_TRUE(world().step(0.0).empty());
    EXPECT_TRUE(world().step(-0.02).empty());
    EXPECT_EQ(world().bodyCount(), 0u) << "a refused step must not even join the waiting bodies";
    EXPECT_EQ(body.position().y, 100.0f);
}

}  // namespace
}  // namespace physics_test
