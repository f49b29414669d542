#pragma once

#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RestingBoxWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class BoxCollider;
class Component;
class Rigidbody;

/// The Bullet world and the engine's bookkeeping around it: components waiting
/// to join, the bodies built from them, and bodies whose settings changed while
/// the world could not take the change.
struct PhysicsWorld::Impl {
    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    /// A new Rigidbody or BoxCollider: it joins the world at the start of the next step.
    void enlist(Component& component);
    /// A Rigidbody or BoxCollider going away: its body leaves the world now.
    void leave(Rigidbody& rigidbody);
    void leave(BoxCollider& collider);
    /// A body whose settings changed while the world was stepping.
    void defer(PhysicsBody& body);

    /// Builds the bodies of every component that was created since the last step.
    void joinPending();
    void applyDeferred();
    PhysicsBody* bodyOf(const GameObject& object) const;
    void erase(PhysicsBody* body);

    // Bullet's default pools (4,096 contact manifolds and as many collision
    // algorithms, written through at once) cost 4.4 MB of memory where play at
    // the hardest levels keeps at most some ten manifolds; past the pools Bullet takes memory from the heap, with the same results.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 128;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
        return info;
    }
    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    RestingBoxWorld world{&dispatcher, &broadphase, &solver, &configuration};

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool stepping = false;
    std::uint64_t nextId = 1;
    std::vector<Component*> joining;
    // joinPending's own lists, kept with their room: a block joins every few frames.
    std::vector<Component*> joiningNow;
    std::vector<const GameObject*> joined;
    std::vector<PhysicsBody*> deferred;
    // Declared after the Bullet world so bodies leave it before it goes.
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    ContactTracker contacts;
};

}  // namespace engine
