// Falling blocks at the gravities the game reaches (its own push doubles the
// world's gravity) stop at the surface they hit: the floor, or the top landed
// block of a column, never inside or beyond it.

#include "PhysicsFixture.h"

#include <cmath>
#include <limits>

namespace physics_test {
namespace {

enum class Target { Floor, LandedBlock };

struct FallCase {
    const char* name;
    float gravity;
    float edge;
    float fall;       // gap between the block's bottom and the surface below it
    Target target;
    float floorThickness;
};

class Tunnelling : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Tunnelling, BlockStopsAtTheSurface) {
    const FallCase& c = GetParam();
    world().setGravity({0.0f, c.gravity, 0.0f});
    floor(0.0f, c.floorThickness);
    float surface = 0.0f;
    if (c.target == Target::LandedBlock) {
        // A column: a buried block with detection off, and the top landed block on it.
        block("Buried", {0.0f, c.edge / 2, 0.0f}, c.edge, true)
            .getComponent<Rigidbody>()->setDetectCollisions(false);
        block("Top", {0.0f, c.edge * 1.5f, 0.0f}, c.edge, true);
        surface = 2 * c.edge;
    }
    GameObject& falling = block("Falling", {0.0f, surface + c.fall + c.edge / 2, 0.0f}, c.edge);
    auto& lander = falling.addComponent<Lander>();

    float lowest = std::numeric_limits<float>::max();
    for (int i = 0; i < 300 && !lander.landed; ++i) {
        steps(1);
        lowest = std::min(lowest, falling.position().y);
    }
    ASSERT_TRUE(lander.landed) << "no contact after 6 s";
    const float resting = surface + c.edge / 2;
    const float tolerance = 0.02f * c.edge;
    EXPECT_EQ(lander.hits.at(0).other, c.target == Target::Floor ? "Floor" : "Top");
    EXPECT_NEAR(falling.position().y, resting, tolerance) << "landed away from the surface";
    EXPECT_GE(lowest, resting - tolerance) << "sank into the surface during the fall";
    steps(50);
    EXPECT_NEAR(falling.position().y, resting, tolerance) << "moved after freezing";
}

INSTANTIATE_TEST_SUITE_P(
    Gravities, Tunnelling,
    ::testing::Values(FallCase{"Edge10Fall40Floor_g300", -300.0f, 10.0f, 40.0f, Target::Floor, 1.0f},
                      FallCase{"Edge10Fall40Floor_g1300", -1300.0f, 10.0f, 40.0f, Target::Floor, 1.0f},
                      FallCase{"Edge10Fall100Floor_g1300", -1300.0f, 10.0f, 100.0f, Target::Floor, 1.0f},
                      FallCase{"Edge10Fall200Floor_g1400", -1400.0f, 10.0f, 200.0f, Target::Floor, 0.2f},
                      FallCase{"Edge10Fall40Block_g1300", -1300.0f, 10.0f, 40.0f, Target::LandedBlock, 1.0f},
                      FallCase{"Edge10Fall120Block_g1300", -1300.0f, 10.0f, 120.0f, Target::LandedBlock, 1.0f},
                      FallCase{"Edge4Fall40Floor_g1300", -1300.0f, 4.0f, 40.0f, Target::Floor, 1.0f},
                      FallCase{"Edge4Fall100Floor_g1300", -1300.0f, 4.0f, 100.0f, Target::Floor, 0.2f},
                      FallCase{"Edge4Fall100Block_g1300", -1300.0f, 4.0f, 100.0f, Target::LandedBlock, 1.0f},
                      FallCase{"Edge4Fall150Block_g1400", -1400.0f, 4.0f, 150.0f, Target::LandedBlock, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, StackOfTwelveLandsBlockOnBlock) {
    // A whole column at the highest gravity, each block spawned after the one before landed.
    world().setGravity({0.0f, -1300.0f, 0.0f});
    floor();
    std::vector<GameObject*> column;
    for (int n = 0; n < 12; ++n) {
        GameObject& b = block("B" + std::to_string(n), {0.0f, 10.0f * n + 60.0f, 0.0f});
        auto& lander = b.addComponent<Lander>();
        for (int i = 0; i < 200 && !lander.landed; ++i) steps(1);
        ASSERT_TRUE(lander.landed) << "block " << n;
        column.push_back(&b);
    }
    for (int n = 0; n < 12; ++n) EXPECT_NEAR(column[n]->position().y, 5.0f + 10.0f * n, 0.2f) << "block " << n;
}

}  // namespace
}  // namespace physics_test
