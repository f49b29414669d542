/*
 * Works out how far interface sizes stretch from a canvas's reference size to the screen, using
 * the nearest canvas at or above an object, or 1 without one.
 */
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

float Canvas::textScaleFactor() const {
    const float shorterReference = std::min(referenceSize.x, referenceSize.y);
    if (shorterReference <= 0.0f) return scaleFactor();
    const float shorterScreen = float(std::min(Screen::width(), Screen::height()));
    // With a 1920 by 1080 reference on a 1080 by 1920 screen, the layout scale is min(0.56, 1.78)
    // = 0.56, but text gets max(0.56, 1080 / 1080) = 1.
    return std::max(scaleFactor(), shorterScreen / shorterReference);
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

float Canvas::textScaleFor(const GameObject& object) {
    const Canvas* canvas = of(object);
    return canvas ? canvas->textScaleFactor() : 1.0f;
}

}  // namespace engine
