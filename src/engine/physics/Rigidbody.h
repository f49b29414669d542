#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

enum class ForceMode {
    Force,          // continuous: mass-dependent, applied over the next step
    Acceleration,   // continuous, mass-independent
    Impulse,        // instant, mass-dependent
    VelocityChange  // instant, mass-independent
};

/// A dynamic or kinematic body for the object; its shape is the object's BoxCollider.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const;
    void setMass(float mass);
    /// A kinematic body stays where it is put and is not moved by forces or contacts.
    /// Kept on the component itself: play and every physics step ask it of many bodies.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const;
    void setUseGravity(bool use);
    /// With detection off, the body takes part in no contact: others pass through it.
    bool detectCollisions() const;
    void setDetectCollisions(bool detect);
    /// Moves only along the world's y axis and never rotates.
    void setVerticalOnly(bool verticalOnly);
    /// Continuous collision detection, so a fast body never passes through a thin one.
    void setContinuous(bool continuous);

    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 velocity);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    bool kinematic_ = false;
};

}  // namespace engine
