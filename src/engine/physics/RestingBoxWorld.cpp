#include "engine/physics/RestingBoxWorld.h"

#include "engine/physics/IdleSweepSkip.h"
#include "engine/physics/PhysicsBody.h"

#include <cstring>

namespace engine {

namespace {

// Bit for bit, so that a negative zero or any other look-alike is never taken for another.
bool sameRows(const btMatrix3x3& a, const btMatrix3x3& b) {
    for (int r = 0; r < 3; ++r)
        if (std::memcmp(&a[r], &b[r], 3 * sizeof(btScalar)) != 0) return false;
    return true;
}

bool noSpin(const btVector3& spin) {
    static const btScalar zero[3] = {0, 0, 0};
    return std::memcmp(&spin, zero, sizeof zero) == 0;
}

}  // namespace

RestingBoxWorld::RestingBoxWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                                 btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), tree_(broadphase) {
    unturned_.reserve(4);  // never more: what unturnedBasis() hands out stays where it is
}

void RestingBoxWorld::updateAabbs() {
    // Every box is still handed to the broadphase every step, in the same order:
    // one it is not told of for two steps moves into its tree of fixed boxes,
    // which changes the order in which it finds touching pairs and, through the
    // contact solver, the last bits of every later step.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        auto* body = static_cast<PhysicsBody*>(object->getUserPointer());
        btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        // Bullet neither moves a sleeping body nor one that is not its own; code
        // that moves one makes its box at once (PhysicsBody::pullFromObject).
        // The box made when a body joined lacks the contact margin: made once in full.
        if (object->isActive() || !body || !proxy || !body->boxFromStep()) {
            updateSingleAabb(object);
            if (body) body->setBoxFromStep();
            continue;
        }
        if (!keepResting(proxy)) m_broadphasePairCache->setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, m_dispatcher1);
    }
}

void RestingBoxWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        // Damping scales each velocity by (1 - damping) to the power of the step:
        // exactly one for an undamped body, and two calls of powf a body a step.
        if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0) body->applyDamping(timeStep);
        btTransform& predicted = body->getInterpolationWorldTransform();
        if (!predictUnturned(*body, timeStep, predicted)) body->predictIntegratedTransform(timeStep, predicted);
    }
}

bool RestingBoxWorld::predictUnturned(const btRigidBody& body, btScalar timeStep, btTransform& predicted) {
    const btTransform& pose = body.getWorldTransform();
    const btMatrix3x3* basis = noSpin(body.getAngularVelocity()) ? unturnedBasis(pose.getBasis()) : nullptr;
    if (!basis) return false;
    // Bullet's prediction moves the origin so, and turns the basis by a spin
    // of zero: what that gives depends on the basis alone.
    predicted.setOrigin(pose.getOrigin() + body.getLinearVelocity() * timeStep);
    predicted.setBasis(*basis);
    return true;
}

const btMatrix3x3* RestingBoxWorld::unturnedBasis(const btMatrix3x3& from) {
    for (const Unturned& u : unturned_)
        if (sameRows(u.from, from)) return &u.to;
    if (unturned_.size() >= 4) return nullptr;
    // Asked of Bullet itself, twice, from two different earlier predictions:
    // a basis it leaves as it was (a degenerate one) is not kept.
    btBoxShape shape(btVector3(1, 1, 1));
    btRigidBody probe(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &shape));
    btTransform pose(from, btVector3(0, 0, 0));
    probe.setWorldTransform(pose);
    probe.setAngularVelocity(btVector3(0, 0, 0));
    btTransform first = pose;
    btTransform second(btQuaternion(btVector3(0, 0, 1), btScalar(1)), btVector3(0, 0, 0));
    probe.predictIntegratedTransform(btScalar(1) / 60, first);
    probe.predictIntegratedTransform(btScalar(1) / 60, second);
    if (!sameRows(first.getBasis(), second.getBasis())) return nullptr;
    unturned_.push_back({from, first.getBasis()});
    return &unturned_.back().to;
}

void RestingBoxWorld::createPredictiveContacts(btScalar timeStep) {
    sweeps_.skipIdle(*this, timeStep);
    // Bullet's own pass works out every moving body's next pose before it asks
    // whether the body sweeps at all; the bodies it would pass over are left out
    // here, and the others go through that same pass in the same order.
    releasePredictiveContacts();
    sweeping_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1);
        if (getDispatchInfo().m_useContinuous && body->isActive() && !body->isStaticOrKinematicObject() &&
            body->getCcdSquareMotionThreshold() != 0)
            sweeping_.push_back(body);
    }
    if (!sweeping_.empty()) createPredictiveContactsInternal(sweeping_.data(), int(sweeping_.size()), timeStep);
    sweeps_.restore();
}

void RestingBoxWorld::integrateTransforms(btScalar timeStep) {
    sweeps_.skipIdle(*this, timeStep);
    if (getApplySpeculativeContactRestitution()) {
        // Bullet's own pass, for what it adds after the poses.
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    } else {
        // Bullet's pass, body by body in its order: one that does not sweep and
        // does not turn takes its pose as Bullet's pass would give it; any other
        // goes through Bullet's pass by itself. (Bullet's pass hands a body with a
        // degenerate basis whatever basis the body before it was given; alone,
        // such a body gets none of another's.)
        const bool continuous = getDispatchInfo().m_useContinuous;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            btTransform predicted;
            if ((continuous && body->getCcdSquareMotionThreshold() != 0) || !body->isActive() ||
                body->isStaticOrKinematicObject() || !predictUnturned(*body, timeStep, predicted)) {
                integrateTransformsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
                continue;
            }
            body->setHitFraction(1);
            body->proceedToTransform(predicted);
        }
    }
    sweeps_.restore();
}

bool RestingBoxWorld::keepResting(btBroadphaseProxy* handle) {
    // The broadphase's own update of a box in its tree of moving boxes whose
    // node already holds it changes neither tree nor pairs: it counts the call
    // and moves the box to the head of this step's list (the boxes not
    // listed for two steps are the ones that go to the tree of fixed boxes).
    auto* proxy = static_cast<btDbvtProxy*>(handle);
    if (proxy->stage == btDbvtBroadphase::STAGECOUNT || !proxy->leaf) return false;
    if (!proxy->leaf->volume.Contain(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax))) return false;
    ++tree_->m_updates_call;
    btDbvtProxy*& from = tree_->m_stageRoots[proxy->stage];
    if (proxy->links[0]) proxy->links[0]->links[1] = proxy->links[1];
    else from = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
    proxy->stage = tree_->m_stageCurrent;
    btDbvtProxy*& to = tree_->m_stageRoots[proxy->stage];
    proxy->links[0] = nullptr;
    proxy->links[1] = to;
    if (to) to->links[0] = proxy;
    to = proxy;
    return true;
}

}  // namespace engine
