#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

/// Around one pass of Bullet's continuous-collision loop (the predictive
/// contacts, or the integration of poses): the bodies whose sweep this step
/// cannot come near any other body have their sweep switched off, and get it
/// back after the pass. Such a sweep finds nothing, and a sweep that finds
/// nothing changes nothing, so the step comes out the same; most of a falling
/// block's sweeps are of that kind (it is far above what it will land on), and
/// each costs a walk of the broadphase tree and a few transforms.
class IdleSweepSkip {
public:
    /// Before the pass: switches off the sweeps that cannot meet anything.
    void skipIdle(btDiscreteDynamicsWorld& world, btScalar timeStep);
    /// After the pass: every sweep switched off is switched on again as it was.
    void restore();

private:
    struct Box {
        btVector3 min, max;
    };
    struct Mover {
        btRigidBody* body;
        Box reach;  // where the body can be during the pass
        Box sweep;  // what its sweep could touch; only for a body that sweeps
        bool sweeps;
        bool near;
    };
    struct Skipped {
        btRigidBody* body;
        btScalar threshold;
    };
    /// Marks the sweeps the box comes near; true once every sweep is near something.
    bool meet(const Box& box, const btCollisionObject* object);

    std::vector<Mover> movers_;
    Box all_{};  // around every sweep of the pass
    std::vector<Skipped> skipped_;
};

}  // namespace engine
