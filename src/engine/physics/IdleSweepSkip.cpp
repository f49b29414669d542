#include "engine/physics/IdleSweepSkip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Room on every side of a sweep beyond its sphere: Bullet's cast reports a hit
// within a thousandth of a unit, and boxes and poses carry float rounding.
btScalar slack(btScalar radius, const btVector3& at) {
    const btScalar far = std::max({btScalar(1), std::abs(at.x()), std::abs(at.y()), std::abs(at.z())});
    return btScalar(0.05) + btScalar(0.1) * radius + btScalar(1e-4) * far;
}

bool overlaps(const btVector3& minA, const btVector3& maxA, const btVector3& minB, const btVector3& maxB) {
    return minA.x() <= maxB.x() && minB.x() <= maxA.x() && minA.y() <= maxB.y() && minB.y() <= maxA.y() &&
           minA.z() <= maxB.z() && minB.z() <= maxA.z();
}

}  // namespace

bool IdleSweepSkip::meet(const Box& box, const btCollisionObject* object) {
    if (!overlaps(all_.min, all_.max, box.min, box.max)) return false;
    bool open = false;
    for (Mover& m : movers_) {
        if (!m.sweeps || m.near) continue;
        if (m.body != object && overlaps(m.sweep.min, m.sweep.max, box.min, box.max)) m.near = true;
        open = open || !m.near;
    }
    return !open;
}

void IdleSweepSkip::skipIdle(btDiscreteDynamicsWorld& world, btScalar timeStep) {
    movers_.clear();
    if (!world.getDispatchInfo().m_useContinuous) return;
    btAlignedObjectArray<btRigidBody*>& nonStatic = world.getNonStaticRigidBodies();
    bool anySweeps = false;
    for (int i = 0; i < nonStatic.size(); ++i) {
        btRigidBody* body = nonStatic[i];
        if (body->isStaticOrKinematicObject() || !body->getBroadphaseHandle()) continue;
        Mover m{body, {}, {}, false, false};
        const btTransform& pose = body->getWorldTransform();
        const btVector3 step = body->getLinearVelocity() * timeStep;
        if (body->getAngularVelocity().isZero()) {
            // A body that does not turn stays within its box drawn out along the step.
            body->getCollisionShape()->getAabb(pose, m.reach.min, m.reach.max);
            m.reach.min.setMin(m.reach.min + step);
            m.reach.max.setMax(m.reach.max + step);
        } else {
            body->getCollisionShape()->calculateTemporalAabb(pose, body->getLinearVelocity(),
                                                             body->getAngularVelocity(), timeStep, m.reach.min,
                                                             m.reach.max);
        }
        // Bullet sweeps a sphere from the body's origin to where the step takes it;
        // whether it sweeps at all this pass is its own test, which a body switched
        // off here would only have passed to find nothing.
        m.sweeps = body->isActive() && body->getCcdSquareMotionThreshold() != 0 &&
                   body->getCollisionShape()->isConvex();
        if (m.sweeps) {
            const btVector3& from = pose.getOrigin();
            const btVector3 to = from + step;
            const btScalar radius = body->getCcdSweptSphereRadius();
            const btScalar room = radius + std::max(slack(radius, from), slack(radius, to));
            m.sweep.min = from;
            m.sweep.min.setMin(to);
            m.sweep.max = from;
            m.sweep.max.setMax(to);
            m.sweep.min -= btVector3(room, room, room);
            m.sweep.max += btVector3(room, room, room);
            if (!anySweeps) all_ = m.sweep;
            all_.min.setMin(m.sweep.min);
            all_.max.setMax(m.sweep.max);
            anySweeps = true;
        }
        movers_.push_back(m);
    }
    if (!anySweeps) return;

    // Once every sweep has met something, none is left to switch off.
    const auto scan = [&] {
        for (const Mover& other : movers_)
            if (meet(other.reach, other.body)) return;
        const btCollisionObjectArray& objects = world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject* object = objects[i];
            const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
            if (!proxy) continue;
            if (object->isStaticObject() || !object->isActive()) {
                // Nothing moves these but code, which boxes them anew when it does;
                // most (the landed blocks below every falling one) miss all sweeps.
                if (!overlaps(all_.min, all_.max, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
                if (meet({proxy->m_aabbMin, proxy->m_aabbMax}, object)) return;
                continue;
            }
            const btRigidBody* body = btRigidBody::upcast(object);
            if (body && !body->isStaticOrKinematicObject()) continue;  // a mover, met above
            Box box;
            object->getCollisionShape()->getAabb(object->getWorldTransform(), box.min, box.max);
            if (meet(box, object)) return;
        }
    };
    scan();
    for (const Mover& m : movers_) {
        if (!m.sweeps || m.near) continue;
        skipped_.push_back({m.body, m.body->getCcdMotionThreshold()});
        m.body->setCcdMotionThreshold(0);
    }
}

void IdleSweepSkip::restore() {
    for (const Skipped& s : skipped_) s.body->setCcdMotionThreshold(s.threshold);
    skipped_.clear();
}

}  // namespace engine
