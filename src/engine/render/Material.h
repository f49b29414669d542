#pragma once

#include "engine/core/Color.h"

#include <memory>
#include <string>

namespace engine {

/// How a mesh looks: a base colour lit by the scene's light.
struct Material {
    std::string name;
    Color color;
    float shininess = 24.0f;
};
using MaterialRef = std::shared_ptr<const Material>;

}  // namespace engine
