#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

/// Two bodies that began to touch or overlap in a step.
struct Contact {
    Handle<GameObject> a;
    Handle<GameObject> b;
};

/// The rigid-body world (Bullet underneath): global gravity, bodies and box
/// colliders of the scene's objects, fixed steps and first-contact detection.
/// Bodies created or changed during a step or a contact dispatch join or change
/// in the world only afterwards.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    static PhysicsWorld& current();

    glm::vec3 gravity() const;
    void setGravity(glm::vec3 gravity);

    /// Advances the world by dt seconds and returns the contacts that began in this step.
    std::vector<Contact> step(double dt);
    /// Number of bodies and colliders in the world.
    std::size_t bodyCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

/// The world's gravity, as game code reads and sets it.
namespace Physics {
inline glm::vec3 gravity() { return PhysicsWorld::current().gravity(); }
inline void setGravity(glm::vec3 g) { PhysicsWorld::current().setGravity(g); }
}  // namespace Physics

}  // namespace engine
