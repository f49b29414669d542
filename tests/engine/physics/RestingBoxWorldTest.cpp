// The engine's Bullet world leaves out work (sweeps that cannot meet anything,
// motion states nobody reads) on the promise that every step comes out as in
// Bullet's own world. Each scene here runs in both, side by side, and every
// body's pose and velocity must match to the bit after every step.

#include "engine/physics/RestingBoxWorld.h"

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using engine::RestingBoxWorld;

struct BodyPlan {
    btVector3 position;
    btVector3 halfExtents;
    btScalar mass;  // 0: static
    btVector3 velocity;
    btVector3 spin;
    bool kinematic = false;
    bool sweeps = true;  // a moving body's continuous-collision sweep
    btScalar damping = 0;  // linear and angular
};

/// One Bullet world (the engine's or Bullet's own) holding the bodies of a scene.
class World {
public:
    World(bool engines, const std::vector<BodyPlan>& plans) {
        if (engines)
            world_ = std::make_unique<RestingBoxWorld>(&dispatcher_, &broadphase_, &solver_, &configuration_);
        else
            world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &configuration_);
        world_->setGravity(btVector3(0, -300, 0));
        for (const BodyPlan& s : plans) add(s);
    }
    ~World() {
        for (auto& b : bodies_) world_->removeRigidBody(b.get());
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void step() { world_->stepSimulation(btScalar(1) / 50, 0); }
    const btRigidBody& body(std::size_t i) const { return *bodies_[i]; }
    std::size_t size() const { return bodies_.size(); }

private:
    void add(const BodyPlan& s) {
        shapes_.push_back(std::make_unique<btBoxShape>(s.halfExtents));
        btBoxShape& shape = *shapes_.back();
        btVector3 inertia(0, 0, 0);
        if (s.mass > 0) shape.calculateLocalInertia(s.mass, inertia);
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(s.position);
        motions_.push_back(std::make_unique<btDefaultMotionState>(pose));
        btRigidBody::btRigidBodyConstructionInfo info(s.mass, motions_.back().get(), &shape, inertia);
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& body = *bodies_.back();
        if (s.kinematic) {
            body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setActivationState(DISABLE_DEACTIVATION);
        }
        if (s.mass > 0 && s.sweeps) {
            const btScalar smallest = s.halfExtents.minAxis() == 0   ? s.halfExtents.x()
                                      : s.halfExtents.minAxis() == 1 ? s.halfExtents.y()
                                                                     : s.halfExtents.z();
            body.setCcdMotionThreshold(smallest * btScalar(0.1));
            body.setCcdSweptSphereRadius(smallest);
        }
        if (s.mass > 0) {
            body.setDamping(s.damping, s.damping);
            body.setLinearVelocity(s.velocity);
            body.setAngularVelocity(s.spin);
            body.setActivationState(DISABLE_DEACTIVATION);
        }
        world_->addRigidBody(&body);
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

bool sameBits(const btVector3& a, const btVector3& b) { return std::memcmp(&a, &b, sizeof(btScalar) * 3) == 0; }

bool sameTransform(const btTransform& x, const btTransform& y) {
    for (int r = 0; r < 3; ++r)
        if (!sameBits(x.getBasis()[r], y.getBasis()[r])) return false;
    return sameBits(x.getOrigin(), y.getOrigin());
}

// And the box the broadphase holds: a step boxes a moving body over where it
// is and where it is predicted to be, which no pose shows once the step is over.
bool samePose(const btRigidBody& a, const btRigidBody& b) {
    const btBroadphaseProxy* boxA = a.getBroadphaseHandle();
    const btBroadphaseProxy* boxB = b.getBroadphaseHandle();
    return sameTransform(a.getWorldTransform(), b.getWorldTransform()) &&
           sameBits(a.getLinearVelocity(), b.getLinearVelocity()) &&
           sameBits(a.getAngularVelocity(), b.getAngularVelocity()) && boxA && boxB &&
           sameBits(boxA->m_aabbMin, boxB->m_aabbMin) && sameBits(boxA->m_aabbMax, boxB->m_aabbMax);
}

struct SceneCase {
    const char* name;
    std::vector<BodyPlan> bodies;
    std::size_t watched;  // the fast body that something must stop
    int axis;             // along which it moves
    btScalar stopsAbove;  // where it must still be beyond at the end: stopped, not let through
};

const btVector3 none(0, 0, 0);
const btVector3 cube(4, 4, 4);

class SameSteps : public ::testing::TestWithParam<SceneCase> {};

TEST_P(SameSteps, EveryPoseAndVelocityMatchesBulletsOwnWorld) {
    const SceneCase& c = GetParam();
    World engines(true, c.bodies);
    World bullets(false, c.bodies);
    for (int step = 0; step < 150; ++step) {
        engines.step();
        bullets.step();
        for (std::size_t i = 0; i < engines.size(); ++i)
            ASSERT_TRUE(samePose(engines.body(i), bullets.body(i))) << "body " << i << " differs after step " << step;
    }
    // The scene did what it is for: the fast body was caught by the sweep it needed.
    EXPECT_GT(engines.body(c.watched).getWorldTransform().getOrigin()[c.axis], c.stopsAbove);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SameSteps,
    ::testing::Values(
        // Far above a thin plate, then through the steps where only the sweep stops it.
        SceneCase{"FastBoxOntoThinPlate",
                  {{{0, -0.5f, 0}, {40, 0.5f, 40}, 0, none, none},
                   {{0, 120, 0}, cube, 1, {0, -900, 0}, none}},
                  1, 1, 0},
        // Onto a landed box, with boxes in the next columns that the sweep passes by.
        SceneCase{"ColumnsSideBySide",
                  {{{0, -0.5f, 0}, {80, 0.5f, 40}, 0, none, none},
                   {{0, 4, 0}, cube, 0, none, none},
                   {{26, 4, 0}, cube, 0, none, none},
                   {{-26, 4, 0}, cube, 0, none, none},
                   {{0, 150, 0}, cube, 1, {0, -800, 0}, none},
                   {{26, 100, 0}, cube, 1, {0, -600, 0}, none}},
                  4, 1, 8},
        // Two fast boxes head on: each sweep has to see where the other is going.
        SceneCase{"MoversHeadOn",
                  {{{0, -0.5f, 0}, {200, 0.5f, 40}, 0, none, none},
                   {{-100, 4.5f, 0}, cube, 1, {700, 0, 0}, none},
                   {{100, 4.5f, 0}, cube, 1, {-700, 0, 0}, none}},
                  2, 0, -50},
        // A thin plate with no sweep of its own flies at a box that has one: the
        // box's sweep has to see where the plate gets to in the same step. They
        // start 105.5 apart face to face and close 28 a step, so one step begins
        // with them 21.5 apart: clear of the box's own reach, not of the plate's.
        SceneCase{"UnsweptPlateMeetsSweptBox",
                  {{{-60, 100, 0}, {0.5f, 20, 20}, 10, {700, 0, 0}, none, false, false},
                   {{50, 100, 0}, cube, 1, {-700, 0, 0}, none}},
                  1, 0, -50},
        // A spinning box: its reach along the step includes its turn.
        SceneCase{"SpinningFall",
                  {{{0, -0.5f, 0}, {40, 0.5f, 40}, 0, none, none},
                   {{0, 90, 0}, cube, 1, {0, -700, 0}, {3, 5, 1}}},
                  1, 1, 0},
        // A damped box, spinning as it falls: its velocities shrink every step.
        SceneCase{"DampedSpinningFall",
                  {{{0, -0.5f, 0}, {40, 0.5f, 40}, 0, none, none},
                   {{0, 90, 0}, cube, 1, {0, -700, 0}, {3, 5, 1}, false, true, 0.4f}},
                  1, 1, 0},
        // A kinematic box moved by nobody but awake, in the way of a falling one.
        SceneCase{"AwakeKinematicInTheWay",
                  {{{0, -0.5f, 0}, {40, 0.5f, 40}, 0, none, none},
                   {{0, 30, 0}, {10, 0.5f, 10}, 0, none, none, true},
                   {{0, 140, 0}, cube, 1, {0, -900, 0}, none}},
                  2, 1, 30}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

}  // namespace
