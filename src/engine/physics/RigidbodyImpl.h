#pragma once

#include "engine/physics/Rigidbody.h"

namespace engine {

class PhysicsBody;

/// The settings a Rigidbody keeps whether or not its body is in the world yet;
/// what was asked before the body joined is handed over when it does.
struct Rigidbody::Impl {
    float mass = 1.0f;
    bool useGravity = true;
    bool detectCollisions = true;
    bool verticalOnly = false;
    // On by default: a missed CCD call in a scene builder would let fast blocks tunnel,
    // and the sweep only runs for bodies that move far within one step.
    bool continuous = true;
    glm::vec3 pendingForce{0.0f};     // continuous force asked before the body joined
    glm::vec3 pendingVelocity{0.0f};  // velocity (set or from impulses) before the body joined
    PhysicsBody* body = nullptr;      // set while the body is part of the world
};

}  // namespace engine
