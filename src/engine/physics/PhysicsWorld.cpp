#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletGlm.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyImpl.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

PhysicsWorld::Impl::Impl() {
    world.setGravity(bulletglm::toBt(gravity));
}

PhysicsWorld::Impl::~Impl() {
    // Components outliving this world must not point into it.
    bodies.clear();
}

void PhysicsWorld::Impl::enlist(Component& component) { joining.push_back(&component); }

void PhysicsWorld::Impl::leave(Rigidbody& rigidbody) {
    std::erase(joining, static_cast<Component*>(&rigidbody));
    PhysicsBody* body = rigidbody.impl().body;
    if (!body) return;
    rigidbody.impl().body = nullptr;
    body->rigidbody = nullptr;
    if (!body->collider) {
        erase(body);
        return;
    }
    // The collider stays on its own: it comes back as a static collider at the next step.
    body->release();
    joining.push_back(body->collider);
}

void PhysicsWorld::Impl::leave(BoxCollider& collider) {
    std::erase(joining, static_cast<Component*>(&collider));
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](const auto& b) { return b->collider == &collider; });
    if (it == bodies.end()) return;
    PhysicsBody* body = it->get();
    body->collider = nullptr;
    if (!body->rigidbody) {
        erase(body);
        return;
    }
    body->release();
    joining.push_back(body->rigidbody);
}

void PhysicsWorld::Impl::defer(PhysicsBody& body) {
    if (std::find(deferred.begin(), deferred.end(), &body) == deferred.end()) deferred.push_back(&body);
}

PhysicsBody* PhysicsWorld::Impl::bodyOf(const GameObject& object) const {
    for (const auto& b : bodies)
        if (&b->object() == &object) return b.get();
    return nullptr;
}

void PhysicsWorld::Impl::erase(PhysicsBody* body) {
    std::erase(deferred, body);
    std::erase_if(bodies, [body](const auto& b) { return b.get() == body; });
}

void PhysicsWorld::Impl::joinPending() {
    // Taken out first: building a body never enlists, but leave() during a rebuild would.
    std::vector<Component*>& pending = joiningNow;
    pending.clear();
    pending.swap(joining);
    std::vector<const GameObject*>& done = joined;
    done.clear();
    for (Component* component : pending) {
        GameObject& object = component->gameObject();
        if (std::find(done.begin(), done.end(), &object) != done.end()) continue;
        done.push_back(&object);
        PhysicsBody* body = bodyOf(object);
        if (!body) {
            bodies.push_back(std::make_unique<PhysicsBody>(*this, object, nextId++));
            body = bodies.back().get();
        }
        body->rigidbody = object.getComponent<Rigidbody>();
        body->collider = object.getComponent<BoxCollider>();
        if (body->rigidbody) body->rigidbody->impl().body = body;
        body->rebuild();
    }
}

void PhysicsWorld::Impl::applyDeferred() {
    std::vector<PhysicsBody*> changed;
    changed.swap(deferred);
    for (PhysicsBody* body : changed) body->reconfigure();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::current() {
    // Never destroyed: scenes held by other statics are torn down at exit and
    // their components still leave this world then.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(glm::vec3 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z))
        throw std::invalid_argument("physics gravity must be finite, got (" + std::to_string(gravity.x) + ", " +
                                    std::to_string(gravity.y) + ", " + std::to_string(gravity.z) + ")");
    impl_->gravity = gravity;
    impl_->world.setGravity(bulletglm::toBt(gravity));
    // Bullet's own setGravity skips sleeping bodies; every body that uses gravity gets it here.
    for (const auto& b : impl_->bodies) b->applyWorldGravity();
}

std::vector<Contact> PhysicsWorld::step(double dt) {
    if (!(dt > 0.0) || !std::isfinite(dt)) return {};
    Impl& impl = *impl_;
    impl.joinPending();
    impl.applyDeferred();
    for (const auto& b : impl.bodies) b->pullFromObject();

    impl.stepping = true;
    // One substep of exactly dt: the frame loop's accumulator decides how many steps run.
    impl.world.stepSimulation(static_cast<btScalar>(dt), 0);
    impl.stepping = false;

    for (const auto& b : impl.bodies) b->pushToObject();
    return impl.contacts.update(impl.dispatcher);
}

std::size_t PhysicsWorld::bodyCount() const {
    return static_cast<std::size_t>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                                  [](const auto& b) { return b->inWorld() || b->parked(); }));
}

}  // namespace engine
