#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidbodyImpl.h"
#include "engine/scene/GameObject.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

class btCollisionShape;
class btDefaultMotionState;
class btRigidBody;

namespace engine {

/// One scene object's presence in the Bullet world: the body made from its
/// Rigidbody (dynamic or kinematic) and BoxCollider (its shape, or a static
/// collider when there is no Rigidbody), kept in step with the object's transform.
class PhysicsBody {
public:
    enum class Mode { Static, Kinematic, Dynamic };

    PhysicsBody(PhysicsWorld::Impl& owner, GameObject& object, std::uint64_t id);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    GameObject& object() const { return *object_; }
    /// Never reused, so contact pairs can be told apart across rebuilds.
    std::uint64_t id() const { return id_; }
    Mode mode() const;
    btRigidBody* body() const { return body_.get(); }
    bool inWorld() const { return inWorld_; }
    /// Kept out of the Bullet world while it would touch nothing and nothing moves it.
    bool parked() const { return parked_; }

    /// Builds the Bullet body anew at the object's world pose and adds it to the world.
    void rebuild();
    /// Takes the Bullet body out of the world and drops it; the next rebuild makes a new one.
    void release();
    /// The Rigidbody's settings changed: applied now, or after the step when one is running.
    void settingsChanged();
    /// Applies the Rigidbody's settings by taking the body out of the world and adding it back.
    void reconfigure();
    /// Before a step: follow the object where code moved, resized, hid or showed it.
    void pullFromObject() {
        // A body at rest whose object nobody touched (the floor, walls, every landed
        // block) is left as it is: this runs for every body in every step.
        if (body_ && !untouched()) followObject();
    }
    /// After a step: a dynamic body writes its pose into its object.
    void pushToObject() {
        if (body_ && inWorld_ && rigidbody && !rigidbody->isKinematic()) writePose();
    }
    /// The world's gravity changed.
    void applyWorldGravity();
    /// Whether the broadphase holds the box a step made for this body (with
    /// Bullet's contact margin), not the bare one made when it joined the world.
    bool boxFromStep() const { return boxFromStep_; }
    void setBoxFromStep() { boxFromStep_ = true; }

    Rigidbody* rigidbody = nullptr;
    BoxCollider* collider = nullptr;

private:
    bool untouched() const {
        return (inWorld_ || parked_) && matchedStamp_ == object_->poseStamp() &&
               (!collider || (collider->size == builtSize_ && collider->center == builtColliderCenter_));
    }
    void followObject();
    void writePose();
    void makeShape();
    void configure();
    void addToWorld();
    void removeFromWorld();
    void rememberObjectPose();
    glm::vec3 worldScale() const;
    glm::vec3 wantedHalfExtents() const;
    glm::vec3 wantedCenter() const;

    PhysicsWorld::Impl* owner_;
    GameObject* object_;
    std::uint64_t id_;
    // The box comes before the compound that may hold it, so it is destroyed after it.
    std::unique_ptr<btCollisionShape> box_;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btDefaultMotionState> motion_;
    std::unique_ptr<btRigidBody> body_;
    bool inWorld_ = false;
    bool parked_ = false;
    bool boxFromStep_ = false;
    glm::vec3 builtHalfExtents_{0.0f};
    glm::vec3 builtCenter_{0.0f};
    glm::vec3 builtSize_{0.0f};          // the collider's own fields the shape was made from
    glm::vec3 builtColliderCenter_{0.0f};
    // The object's pose stamp when the body last matched it; none before the first match.
    static constexpr std::uint64_t noStamp = ~std::uint64_t(0);
    std::uint64_t matchedStamp_ = noStamp;
    glm::vec3 lastPosition_{0.0f};
    glm::vec3 lastEuler_{0.0f};
};

}  // namespace engine
