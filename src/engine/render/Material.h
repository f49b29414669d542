#pragma once

#include "engine/core/Color.h"
#include "engine/core/Sprite.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {

/// How a mesh looks: a base colour lit by the scene's light, and optionally a
/// picture on the front face (the one facing +z), laid over the base colour by
/// its alpha and lit with it, so it takes the face's shading and any draw scale.
struct Material {
    std::string name;
    Color color;
    float shininess = 24.0f;
    SpriteRef face{};
    /// The part of `face` the front face shows, 0..1 across the picture from its
    /// top left: materials that take their faces from one picture are drawn together.
    glm::vec2 faceMin{0.0f};
    glm::vec2 faceMax{1.0f};
};
using MaterialRef = std::shared_ptr<const Material>;

}  // namespace engine
