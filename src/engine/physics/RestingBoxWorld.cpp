#include "engine/physics/RestingBoxWorld.h"

#include "engine/physics/PhysicsBody.h"

namespace engine {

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
        m_broadphasePairCache->setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, m_dispatcher1);
    }
}

}  // namespace engine
