#pragma once

#include "engine/core/Color.h"
#include "engine/core/DrawHash.h"
#include "engine/scene/Component.h"

namespace engine {

/// The scene's camera: orthographic, looking down -z from its object's position and rotation.
class Camera final : public Component {
public:
    float orthographicSize = 5.0f;  // half the visible height, in world units
    float nearClip = 0.1f;
    float farClip = 1000.0f;
    Color clearColor = Color::rgb255(40, 44, 60);

    void hashDrawn(DrawHash& hash) const override {
        hash.add(orthographicSize);
        hash.add(nearClip);
        hash.add(farClip);
        hash.add(clearColor);
    }
};

}  // namespace engine
