#pragma once

#include "engine/core/Color.h"
#include "engine/core/DrawHash.h"
#include "engine/core/Sprite.h"
#include "engine/scene/Component.h"

namespace engine {

/// An interface image: a sprite (or a plain rectangle without one) tinted by color.
class Image final : public Component {
public:
    SpriteRef sprite;
    Color color = Color::white();
    bool raycastTarget = true;

    void hashDrawn(DrawHash& hash) const override {
        hash.add(sprite.get());
        hash.add(color);
    }
};

}  // namespace engine
