#pragma once

#include "engine/core/Color.h"
#include "engine/core/DrawHash.h"
#include "engine/core/Sprite.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

/// Draws a sprite in the world, facing the camera, tinted by color.
class SpriteRenderer final : public Component {
public:
    SpriteRef sprite;
    Color color = Color::white();
    glm::vec2 size{1.0f, 1.0f};  // world units

    void hashDrawn(DrawHash& hash) const override {
        hash.add(sprite.get());
        hash.add(color);
        hash.add(size);
    }
};

}  // namespace engine
