// What each Rigidbody switch does to the body in the world: forces, gravity,
// kinematic freezing and vertical-only motion.

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class BodySettingsTest : public PhysicsTest {};

/// Adds one force in its first physics step.
class Kick : public Behaviour {
public:
    glm::vec3 force{0.0f};
    ForceMode mode = ForceMode::Force;
    bool done = false;
    void fixedUpdate() override {
        if (done) return;
        done = true;
        gameObject().requireComponent<Rigidbody>().addForce(force, mode);
    }
};

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;  // after a force of 10 on a body of mass 2, stepped 0.02 s
};

class AddForce : public BodySettingsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(AddForce, ChangesVelocityByTheMode) {
    world().setGravity({0.0f, 0.0f, 0.0f});
    GameObject& body = block("Body", {0.0f, 0.0f, 0.0f});
    body.getComponent<Rigidbody>()->setMass(2.0f);
    auto& kick = body.addComponent<Kick>();
    kick.force = {0.0f, 10.0f, 0.0f};
    kick.mode = GetParam().mode;
    steps(1);
    EXPECT_NEAR(body.getComponent<Rigidbody>()->velocity().y, GetParam().expectedSpeed, 1e-4f);
    steps(3);  // a continuous force lasts for one step only
    EXPECT_NEAR(body.getComponent<Rigidbody>()->velocity().y, GetParam().expectedSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, AddForce,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodySettingsTest, PushEqualToGravityDoublesTheFallForMassOne) {
    world().setGravity({0.0f, -100.0f, 0.0f});
    GameObject& pushed = block("Pushed", {0.0f, 500.0f, 0.0f});
    pushed.addComponent<Lander>();
    GameObject& plain = block("Plain", {50.0f, 500.0f, 0.0f});
    steps(10);
    EXPECT_NEAR(pushed.getComponent<Rigidbody>()->velocity().y, -2 * 100.0f * 0.2f, 1e-3f);
    EXPECT_NEAR(plain.getComponent<Rigidbody>()->velocity().y, -100.0f * 0.2f, 1e-3f);
}

TEST_F(BodySettingsTest, WorldGravityChangeReachesBodiesThatUseIt) {
    world().setGravity({0.0f, -10.0f, 0.0f});
    GameObject& falling = block("Falling", {0.0f, 1000.0f, 0.0f});
    GameObject& floating = block("Floating", {50.0f, 1000.0f, 0.0f});
    floating.getComponent<Rigidbody>()->setUseGravity(false);
    steps(5);
    // Switching detection re-adds the body, which Bullet would use to hand it the world's gravity.
    floating.getComponent<Rigidbody>()->setDetectCollisions(false);
    world().setGravity({0.0f, -500.0f, 0.0f});
    const float before = falling.getComponent<Rigidbody>()->velocity().y;
    steps(5);
    EXPECT_NEAR(falling.getComponent<Rigidbody>()->velocity().y - before, -500.0f * 0.1f, 1e-3f);
    EXPECT_EQ(floating.getComponent<Rigidbody>()->velocity().y, 0.0f);
    EXPECT_EQ(floating.position().y, 1000.0f);
    // Gravity comes back when it is switched on again.
    floating.getComponent<Rigidbody>()->setUseGravity(true);
    steps(1);
    EXPECT_NEAR(floating.getComponent<Rigidbody>()->velocity().y, -500.0f * 0.02f, 1e-3f);
    // And it goes when switched off: the body keeps its speed and stops accelerating.
    falling.getComponent<Rigidbody>()->setUseGravity(false);
    const float coasting = falling.getComponent<Rigidbody>()->velocity().y;
    steps(5);
    EXPECT_NEAR(falling.getComponent<Rigidbody>()->velocity().y, coasting, 1e-4f);
}

TEST_F(BodySettingsTest, FrozenBodyStaysWhereItIs) {
    world().setGravity({0.0f, -1300.0f, 0.0f});
    floor();
    GameObject& b = block("B", {0.0f, 80.0f, 0.0f});
    auto& lander = b.addComponent<Lander>();
    for (int i = 0; i < 200 && !lander.landed; ++i) steps(1);
    ASSERT_TRUE(lander.landed);
    const glm::vec3 at = b.position();
    Rigidbody& body = *b.getComponent<Rigidbody>();
    EXPECT_TRUE(body.isKinematic());
    EXPECT_FALSE(body.useGravity());
    body.addForce({0.0f, -1000.0f, 0.0f});  // ignored by a kinematic body
    world().setGravity({0.0f, -50.0f, 0.0f});
    steps(100);
    EXPECT_EQ(b.position(), at);
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(lander.hits.size(), 1u);
}

TEST_F(BodySettingsTest, VerticalOnlyNeverSlidesOrTurns) {
    world().setGravity({0.0f, -300.0f, 0.0f});
    floor();
    // It lands half over the edge of a narrow ledge: free, it would tip and slide off.
    GameObject& ledge = scene().createObject("Ledge");
    ledge.setTag("Ground");
    ledge.setPosition({-5.0f, 20.0f, 0.0f});
    ledge.addComponent<BoxCollider>().size = {10.0f, 2.0f, 10.0f};
    GameObject& b = block("B", {0.0f, 60.0f, 0.0f});
    auto& kick = b.addComponent<Kick>();
    kick.force = {30.0f, 0.0f, 20.0f};
    kick.mode = ForceMode::VelocityChange;
    steps(200);
    EXPECT_EQ(b.position().x, 0.0f);
    EXPECT_EQ(b.position().z, 0.0f);
    EXPECT_EQ(b.eulerAngles(), glm::vec3(0.0f));
    EXPECT_NEAR(b.position().y, 26.0f, 0.3f) << "rests on the ledge";

    // The same fall, free to move: it tips off the ledge (shows the ledge case is a real test).
    GameObject& free = block("Free", {100.0f, 60.0f, 0.0f});
    free.getComponent<Rigidbody>()->setVerticalOnly(false);
    GameObject& ledge2 = scene().createObject("Ledge2");
    ledge2.setPosition({95.0f, 20.0f, 0.0f});
    ledge2.addComponent<BoxCollider>().size = {10.0f, 2.0f, 10.0f};
    steps(200);
    EXPECT_LT(free.position().y, 10.0f) << "a free box half over an edge falls off it";
}

TEST_F(BodySettingsTest, BadNumbersAreRefusedWithAClearError) {
    GameObject& b = block("B", {0.0f, 0.0f, 0.0f});
    Rigidbody& body = *b.getComponent<Rigidbody>();
    EXPECT_THROW(body.setMass(0.0f), std::invalid_argument);
    EXPECT_THROW(body.setMass(-1.0f), std::invalid_argument);
    EXPECT_THROW(body.setMass(std::nanf("")), std::invalid_argument);
    EXPECT_THROW(body.addForce({std::nanf(""), 0.0f, 0.0f}), std::invalid_argument);
    EXPECT_THROW(world().setGravity({0.0f, INFINITY, 0.0f}), std::invalid_argument);
    EXPECT_EQ(body.mass(), 1.0f);
    EXPECT_EQ(world().gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
}

}  // namespace
}  // namespace physics_test
