#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Mesh { Cube, Quad };

/// Draws the object's mesh (a unit cube or quad, scaled by the transform) with a material.
class MeshRenderer : public Component {
public:
    bool enabled = true;
    Mesh mesh = Mesh::Cube;
    MaterialRef material;
};

}  // namespace engine
