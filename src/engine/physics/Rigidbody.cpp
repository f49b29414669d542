/*
 * Keeps a body's settings in its own fields and passes them on to the PhysicsBody once one has
 * been built. The constructor puts the component on the current PhysicsWorld's joining list, and
 * the destructor takes it out of that world. A setter ignores an unchanged value, otherwise stores
 * it first and then calls settingsChanged(). Forces and velocities go straight to the Bullet body,
 * or gather in the pending fields while there is no body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/BulletGlm.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidbodyImpl.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

using bulletglm::toBt;
using bulletglm::toGlm;

namespace {

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string text(glm::vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// The Bullet body when it is in the world and moved by forces, else nullptr.
btRigidBody* movingBody(const Rigidbody::Impl& s) {
    if (!s.body || !s.body->inWorld() || s.body->mode() != PhysicsBody::Mode::Dynamic) return nullptr;
    return s.body->body();
}

}  // namespace

// The body joins the world at the next step, where the object stands by then.
Rigidbody::Rigidbody() : impl_(std::make_unique<Impl>()) { PhysicsWorld::current().impl().enlist(*this); }

// This runs before impl_ is destroyed, so leave() can still read the body pointer there and clear
// the links both ways.
Rigidbody::~Rigidbody() { PhysicsWorld::current().impl().leave(*this); }

float Rigidbody::mass() const { return impl_->mass; }

void Rigidbody::setMass(float mass) {
    // Zero, negative, infinite and NaN masses throw before anything is stored; addForce() relies
    // on that when it divides by the mass.
    if (!(mass > 0.0f) || !std::isfinite(mass))
        throw std::invalid_argument("Rigidbody mass must be a positive number, got " + std::to_string(mass));
    if (mass == impl_->mass) return;
    impl_->mass = mass;
    if (impl_->body) impl_->body->settingsChanged();
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (kinematic) {
        // Motion asked for earlier is dropped, and addForce() and setVelocity() add none while
        // kinematic, so no old push is left waiting when the body turns dynamic again.
        impl_->pendingForce = glm::vec3{0.0f};
        impl_->pendingVelocity = glm::vec3{0.0f};
    }
    if (impl_->body) impl_->body->settingsChanged();
}

bool Rigidbody::useGravity() const { return impl_->useGravity; }

void Rigidbody::setUseGravity(bool use) {
    if (use == impl_->useGravity) return;
    impl_->useGravity = use;
    if (impl_->body) impl_->body->settingsChanged();
}

bool Rigidbody::detectCollisions() const { return impl_->detectCollisions; }

void Rigidbody::setDetectCollisions(bool detect) {
    if (detect == impl_->detectCollisions) return;
    impl_->detectCollisions = detect;
    if (impl_->body) impl_->body->settingsChanged();
}

void Rigidbody::setVerticalOnly(bool verticalOnly) {
    if (verticalOnly == impl_->verticalOnly) return;
    impl_->verticalOnly = verticalOnly;
    if (impl_->body) impl_->body->settingsChanged();
}

void Rigidbody::setContinuous(bool continuous) {
    if (continuous == impl_->continuous) return;
    impl_->continuous = continuous;
    if (impl_->body) impl_->body->settingsChanged();
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
    // Checked before the kinematic test, so a force that is not finite throws even where it would
    // have been ignored.
    if (!finite(force)) throw std::invalid_argument("Rigidbody::addForce: the force is not finite: " + text(force));
    Impl& s = *impl_;
    if (kinematic_) return;
    btRigidBody* body = movingBody(s);
    if (!body && s.body) return;  // built but out of the world (its object is inactive)
    switch (mode) {
    case ForceMode::Force:
        if (body) body->applyCentralForce(toBt(force));
        else s.pendingForce += force;
        break;
    case ForceMode::Acceleration:
        if (body) body->applyCentralForce(toBt(force * s.mass));
        else s.pendingForce += force * s.mass;
        break;
    case ForceMode::Impulse:
        // With no body yet the impulse becomes velocity at the present mass: 6 at mass 2 adds 3,
        // and a later setMass() does not rescale it.
        if (body) body->applyCentralImpulse(toBt(force));
        else s.pendingVelocity += force / s.mass;
        break;
    case ForceMode::VelocityChange:
        // Bullet's setLinearVelocity does not apply the linear factor as its force and impulse
        // calls do, so the change is multiplied here: an axis with factor 0 gains nothing.
        if (body) body->setLinearVelocity(body->getLinearVelocity() + toBt(force) * body->getLinearFactor());
        else s.pendingVelocity += force;
        break;
    }
}

glm::vec3 Rigidbody::velocity() const {
    const Impl& s = *impl_;
    if (s.body && s.body->body()) return toGlm(s.body->body()->getLinearVelocity());
    return s.pendingVelocity;
}

void Rigidbody::setVelocity(glm::vec3 velocity) {
    if (!finite(velocity)) throw std::invalid_argument("Rigidbody::setVelocity: not finite: " + text(velocity));
    Impl& s = *impl_;
    if (kinematic_) return;
    // Unlike addForce(), this also reaches a Bullet body that is out of the world.
    if (s.body && s.body->body()) {
        btRigidBody* body = s.body->body();
        body->setLinearVelocity(toBt(velocity) * body->getLinearFactor());
    } else {
        // Replaces the velocity gathered so far, earlier impulses included, but leaves
        // pendingForce as it was.
        s.pendingVelocity = velocity;
    }
}

}  // namespace engine
