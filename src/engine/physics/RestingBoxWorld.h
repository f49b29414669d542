#pragma once

#include "engine/physics/IdleSweepSkip.h"

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

/// Bullet's dynamics world, cheaper where the game's bodies allow it while
/// every step comes out as it did in Bullet's own world:
/// - the bounding boxes of bodies at rest (the floor, walls, landed blocks) are
///   handed back unchanged each step instead of being worked out anew, so a
///   step costs what its moving bodies cost;
/// - no motion state is written for a moving body: the engine reads a body's
///   pose from the body itself, and a kinematic body, whose motion state Bullet
///   does read, is never written here anyway;
/// - a moving body's continuous-collision sweep is left out where it cannot
///   come near anything (IdleSweepSkip), and then so is the pose it would sweep to;
/// - an undamped body's velocities are not scaled by one. This takes Bullet's
///   "additional damping" to be off, as it is for every body the engine makes;
/// - a body that does not turn gets the basis Bullet's prediction would give it
///   from a table made by Bullet's own prediction, instead of a round trip
///   through a quaternion in every step.
class RestingBoxWorld : public btDiscreteDynamicsWorld {
public:
    RestingBoxWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                    btCollisionConfiguration* configuration);

    void updateAabbs() override;
    void synchronizeMotionStates() override {}
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

private:
    /// What the broadphase does with a box handed back unchanged, without the
    /// rest of its update: false where that box needs the full update.
    bool keepResting(btBroadphaseProxy* proxy);

    /// Bullet's prediction of where a body that does not turn is after the step;
    /// false (nothing written) for any other body.
    bool predictUnturned(const btRigidBody& body, btScalar timeStep, btTransform& predicted);
    /// The basis Bullet's prediction gives a body with this basis and no spin,
    /// or null when it depends on more than the two (then Bullet is asked).
    const btMatrix3x3* unturnedBasis(const btMatrix3x3& from);

    struct Unturned {
        btMatrix3x3 from, to;
    };
    std::vector<Unturned> unturned_;  // the few bases met, each worked out once
    btDbvtBroadphase* tree_;
    IdleSweepSkip sweeps_;
    std::vector<btRigidBody*> sweeping_;  // this pass's bodies whose sweep is still on
};

}  // namespace engine
