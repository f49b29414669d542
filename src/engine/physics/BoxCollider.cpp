#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

// The shape is built when the collider joins the world, at the next step, so
// size and center may still be set after the component is added.
BoxCollider::BoxCollider() { PhysicsWorld::current().impl().enlist(*this); }

BoxCollider::~BoxCollider() { PhysicsWorld::current().impl().leave(*this); }

}  // namespace engine
