#pragma once

#include "engine/core/DrawHash.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

enum class Mesh { Cube, Quad };

/// Draws the object's mesh (a unit cube or quad, scaled by the transform) with a material.
class MeshRenderer final : public Component {
public:
    bool enabled = true;
    Mesh mesh = Mesh::Cube;
    MaterialRef material;
    /// The picture only, in the mesh's own units before the transform: a squash
    /// or a pulse that leaves the object's transform, and so its body, as it is.
    glm::vec3 drawScale{1.0f};
    glm::vec3 drawOffset{0.0f};

    void hashDrawn(DrawHash& hash) const override {
        hash.add(enabled);
        hash.add(mesh);
        hash.add(material.get());
        if (material) {
            hash.add(material->color);
            hash.add(material->shininess);
            hash.add(material->face.get());
            hash.add(material->faceMin);
            hash.add(material->faceMax);
        }
        hash.add(drawScale);
        hash.add(drawOffset);
    }
};

}  // namespace engine
