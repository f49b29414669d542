#include "engine/physics/PhysicsBody.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletGlm.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidbodyImpl.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

using bulletglm::toBt;
using bulletglm::toGlm;

namespace {

// Smallest half edge a box gets, so a zero or negative size still makes a valid shape.
constexpr float minimumHalfExtent = 1e-3f;
// A body moving farther than this share of its smallest half edge in one step is swept.
constexpr float ccdThresholdShare = 0.1f;

bool differs(glm::vec3 a, glm::vec3 b) {
    glm::vec3 d = glm::abs(a - b);
    float scale = std::max({1.0f, std::abs(a.x), std::abs(a.y), std::abs(a.z)});
    return std::max({d.x, d.y, d.z}) > 1e-6f * scale;
}

}  // namespace

PhysicsBody::PhysicsBody(PhysicsWorld::Impl& owner, GameObject& object, std::uint64_t id)
    : owner_(&owner), object_(&object), id_(id) {}

PhysicsBody::~PhysicsBody() {
    release();
    if (rigidbody) rigidbody->impl().body = nullptr;
}

PhysicsBody::Mode PhysicsBody::mode() const {
    if (!rigidbody) return Mode::Static;
    return rigidbody->isKinematic() ? Mode::Kinematic : Mode::Dynamic;
}

glm::vec3 PhysicsBody::worldScale() const {
    glm::vec3 scale{1.0f};
    for (const GameObject* o = object_; o; o = o->parent()) scale *= o->localScale();
    return scale;
}

glm::vec3 PhysicsBody::wantedHalfExtents() const {
    if (!collider) return glm::vec3{0.0f};
    return glm::max(glm::abs(collider->size * worldScale()) * 0.5f, glm::vec3{minimumHalfExtent});
}

glm::vec3 PhysicsBody::wantedCenter() const {
    return collider ? collider->center * worldScale() : glm::vec3{0.0f};
}

void PhysicsBody::makeShape() {
    builtHalfExtents_ = wantedHalfExtents();
    builtCenter_ = wantedCenter();
    builtSize_ = collider ? collider->size : glm::vec3{0.0f};
    builtColliderCenter_ = collider ? collider->center : glm::vec3{0.0f};
    if (!collider) {
        // A Rigidbody without a collider moves but touches nothing (it is added with mask 0).
        shape_ = std::make_unique<btEmptyShape>();
        return;
    }
    auto box = std::make_unique<btBoxShape>(toBt(builtHalfExtents_));
    float smallest = std::min({builtHalfExtents_.x, builtHalfExtents_.y, builtHalfExtents_.z});
    // Bullet keeps its collision margin inside the box; a small box needs a smaller one.
    box->setMargin(std::min<btScalar>(CONVEX_DISTANCE_MARGIN, smallest * 0.1f));
    if (builtCenter_ == glm::vec3{0.0f}) {
        shape_ = std::move(box);
        return;
    }
    auto compound = std::make_unique<btCompoundShape>();
    btTransform offset;
    offset.setIdentity();
    offset.setOrigin(toBt(builtCenter_));
    compound->addChildShape(offset, box.get());
    box_ = std::move(box);
    shape_ = std::move(compound);
}

void PhysicsBody::rebuild() {
    glm::vec3 velocity{0.0f};
    if (rigidbody) {
        auto& s = rigidbody->impl();
        velocity = (body_ && mode() == Mode::Dynamic) ? toGlm(body_->getLinearVelocity()) : s.pendingVelocity;
    }
    release();
    makeShape();
    btTransform pose(bulletglm::rotationFromEuler(object_->eulerAngles()), toBt(object_->position()));
    motion_ = std::make_unique<btDefaultMotionState>(pose);
    btRigidBody::btRigidBodyConstructionInfo info(0, motion_.get(), shape_.get());
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    configure();
    if (rigidbody && mode() == Mode::Dynamic) {
        auto& s = rigidbody->impl();
        body_->setLinearVelocity(toBt(velocity) * body_->getLinearFactor());
        body_->applyCentralForce(toBt(s.pendingForce));
        s.pendingForce = glm::vec3{0.0f};
        s.pendingVelocity = glm::vec3{0.0f};
    }
    rememberObjectPose();
    if (object_->activeInHierarchy()) addToWorld();
}

void PhysicsBody::release() {
    if (!body_) return;
    if (rigidbody && mode() == Mode::Dynamic) rigidbody->impl().pendingVelocity = toGlm(body_->getLinearVelocity());
    removeFromWorld();
    body_.reset();
    motion_.reset();
    shape_.reset();
    box_.reset();
}

void PhysicsBody::settingsChanged() {
    if (owner_->stepping) owner_->defer(*this);
    else reconfigure();
}

void PhysicsBody::reconfigure() {
    if (!body_) return;
    // Bullet caches a body's filter, mass and gravity when it is added: change them outside the world.
    const bool was = inWorld_ || parked_;
    if (was) removeFromWorld();
    configure();
    if (was) addToWorld();
}

void PhysicsBody::configure() {
    const Mode m = mode();
    const int baseFlags =
        body_->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    const btVector3 zero(0, 0, 0);
    if (m == Mode::Dynamic) {
        const auto& s = rigidbody->impl();
        btVector3 inertia(0, 0, 0);
        shape_->calculateLocalInertia(s.mass, inertia);
        body_->setMassProps(s.mass, inertia);
        body_->setCollisionFlags(baseFlags);
        body_->updateInertiaTensor();
        // With the flag, the world's setGravity and addRigidBody leave this body's own gravity alone.
        if (s.useGravity) body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        else body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setMassProps(0, zero);  // also sets the static flag; a kinematic body clears it below
        body_->setCollisionFlags(baseFlags | (m == Mode::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                                   : btCollisionObject::CF_STATIC_OBJECT));
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(zero);
        body_->setLinearVelocity(zero);
        body_->setAngularVelocity(zero);
        body_->clearForces();
        // Bullet moves a kinematic body to its motion state's pose every step: pin it where it is.
        motion_->setWorldTransform(body_->getWorldTransform());
        body_->setInterpolationWorldTransform(body_->getWorldTransform());
        body_->setInterpolationLinearVelocity(zero);
        body_->setInterpolationAngularVelocity(zero);
        // Nothing moves a kinematic body but code, which puts it in place itself:
        // asleep, Bullet neither saves its state nor boxes it anew each step,
        // and a body falling on it still meets it as before.
        if (m == Mode::Kinematic) body_->forceActivationState(ISLAND_SLEEPING);
    }
    const bool vertical = rigidbody && rigidbody->impl().verticalOnly;
    body_->setLinearFactor(vertical ? btVector3(0, 1, 0) : btVector3(1, 1, 1));
    body_->setAngularFactor(vertical ? 0.0f : 1.0f);
    if (vertical) body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
    if (vertical) body_->setAngularVelocity(zero);
    // A body that never turns gets exactly nothing from Bullet's gyroscopic term,
    // which still costs a Newton step for every moving body in every step.
    if (vertical) body_->setFlags(body_->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    else body_->setFlags(body_->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);

    const float smallest = std::min({builtHalfExtents_.x, builtHalfExtents_.y, builtHalfExtents_.z});
    if (m == Mode::Dynamic && collider && rigidbody->impl().continuous) {
        body_->setCcdMotionThreshold(smallest * ccdThresholdShare);
        // The sphere inside the box stops the sweep where the box's face meets the surface.
        body_->setCcdSweptSphereRadius(smallest);
    } else {
        body_->setCcdMotionThreshold(0);
        body_->setCcdSweptSphereRadius(0);
    }
}

void PhysicsBody::addToWorld() {
    if (inWorld_ || parked_ || !body_) return;
    const Mode m = mode();
    int group = m == Mode::Dynamic ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
    int mask = m == Mode::Dynamic ? btBroadphaseProxy::AllFilter
                                  : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    if (!collider || (rigidbody && !rigidbody->impl().detectCollisions)) mask = 0;
    // A body that touches nothing and that only code moves (a block buried in its
    // stack) would still be boxed, scanned and searched by Bullet every step.
    if (mask == 0 && m != Mode::Dynamic) {
        parked_ = true;
        return;
    }
    owner_->world.addRigidBody(body_.get(), group, mask);
    inWorld_ = true;
    boxFromStep_ = false;
    applyWorldGravity();
}

void PhysicsBody::removeFromWorld() {
    parked_ = false;
    if (!inWorld_) return;
    owner_->world.removeRigidBody(body_.get());
    inWorld_ = false;
}

void PhysicsBody::applyWorldGravity() {
    if (!body_ || mode() != Mode::Dynamic) return;
    const bool use = rigidbody->impl().useGravity;
    body_->setGravity(use ? toBt(owner_->gravity) : btVector3(0, 0, 0));
}

void PhysicsBody::rememberObjectPose() {
    lastPosition_ = object_->position();
    lastEuler_ = object_->eulerAngles();
    matchedStamp_ = object_->poseStamp();
}

void PhysicsBody::followObject() {
    if (!object_->activeInHierarchy()) {
        removeFromWorld();
        return;
    }
    if (differs(wantedHalfExtents(), builtHalfExtents_) || differs(wantedCenter(), builtCenter_)) {
        rebuild();
        return;
    }
    const glm::vec3 position = object_->position();
    const glm::vec3 euler = object_->eulerAngles();
    if (differs(position, lastPosition_) || differs(euler, lastEuler_)) {
        // Code moved the object: the body jumps there (no velocity from the jump).
        btTransform pose(bulletglm::rotationFromEuler(euler), toBt(position));
        body_->setWorldTransform(pose);
        body_->setInterpolationWorldTransform(pose);
        motion_->setWorldTransform(pose);
        if (inWorld_) {
            owner_->world.updateSingleAabb(body_.get());
            boxFromStep_ = true;
        }
        lastPosition_ = position;
        lastEuler_ = euler;
    }
    addToWorld();
    matchedStamp_ = object_->poseStamp();
}

void PhysicsBody::writePose() {
    const btTransform& pose = body_->getWorldTransform();
    object_->setPosition(toGlm(pose.getOrigin()));
    if (!rigidbody->impl().verticalOnly) {
        glm::vec3 world = bulletglm::eulerFromRotation(pose.getRotation());
        glm::vec3 parent = object_->parent() ? object_->parent()->eulerAngles() : glm::vec3{0.0f};
        object_->setLocalEulerAngles(world - parent);
    }
    rememberObjectPose();
}

}  // namespace engine
