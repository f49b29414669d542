#include "engine/physics/ContactTracker.h"

#include "engine/physics/PhysicsBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

namespace {

// A pair that touches stays touching while its gap is within this: the solver
// pushes resting bodies a hair apart now and then, and that is no new contact.
constexpr btScalar keepDistance = 0.02f;

btScalar closest(const btPersistentManifold& manifold) {
    btScalar best = BT_LARGE_FLOAT;
    for (int i = 0; i < manifold.getNumContacts(); ++i) best = std::min(best, manifold.getContactPoint(i).getDistance());
    return best;
}

}  // namespace

std::vector<Contact> ContactTracker::update(btDispatcher& dispatcher) {
    std::vector<Touch>& now = now_;
    now.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btScalar gap = closest(*manifold);
        if (gap > keepDistance) continue;
        auto* a = static_cast<PhysicsBody*>(manifold->getBody0()->getUserPointer());
        auto* b = static_cast<PhysicsBody*>(manifold->getBody1()->getUserPointer());
        if (!a || !b || a == b) continue;
        if (b->id() < a->id()) std::swap(a, b);
        const std::pair key{a->id(), b->id()};
        if (gap > 0 && !std::binary_search(touching_.begin(), touching_.end(), key)) continue;
        now.push_back({key, a, b});
    }
    // Bullet may keep more than one manifold per pair (a predictive one next to the real one).
    std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    now.erase(std::unique(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
              now.end());

    std::vector<Contact> began;
    for (const Touch& t : now)
        if (!std::binary_search(touching_.begin(), touching_.end(), t.key))
            began.push_back({t.first->object().handle(), t.second->object().handle()});
    touching_.clear();
    touching_.reserve(now.size());
    for (const Touch& t : now) touching_.push_back(t.key);
    return began;
}

}  // namespace engine
