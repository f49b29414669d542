#pragma once

#include <glm/glm.hpp>

namespace engine {

/// Where a picture lies: a texture and the corners of its part of it, so that
/// pictures sharing one texture can be drawn in one batch.
struct TextureRegion {
    unsigned texture = 0;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};

    /// A point of the picture (0..1 across it) in the texture's coordinates.
    glm::vec2 at(glm::vec2 local) const { return uvMin + local * (uvMax - uvMin); }
};

}  // namespace engine
