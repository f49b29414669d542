#include "engine/ui/Canvas.h"

#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

float Canvas::scaleFactor() const {
    if (referenceSize.x <= 0.0f || referenceSize.y <= 0.0f) return 1.0f;
    return std::min(static_cast<float>(Screen::width()) / referenceSize.x,
                    static_cast<float>(Screen::height()) / referenceSize.y);
}

const Canvas* Canvas::of(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const auto* canvas = o->getComponent<Canvas>()) return canvas;
    return nullptr;
}

float Canvas::scaleFor(const GameObject& object) {
    const Canvas* canvas = of(object);
    return canvas ? canvas->scaleFactor() : 1.0f;
}

}  // namespace engine
