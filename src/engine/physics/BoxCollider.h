#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

/// A box shape for the object (size in world units, scaled by the object's
/// scale). Without a Rigidbody on the object it is a static collider.
class BoxCollider final : public Component {
public:
    BoxCollider();
    ~BoxCollider() override;
    glm::vec3 size{1.0f, 1.0f, 1.0f};
    glm::vec3 center{0.0f, 0.0f, 0.0f};
};

}  // namespace engine
