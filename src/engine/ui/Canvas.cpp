/*
 * Works out the screen pixels per reference pixel for layout and for text, and finds the canvas
 * whose factors apply to an object. Sizes are read from Screen on each call, so no factor is kept
 * between calls.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

glm::vec2 Canvas::activeReferenceSize() const {
    if (Screen::wide() && wideReferenceSize.x > 0.0f && wideReferenceSize.y > 0.0f) return wideReferenceSize;
    return referenceSize;
}

float Canvas::scaleFactor() const {
    const glm::vec2 reference = activeReferenceSize();
    // Avoids dividing by zero; such a canvas is left unscaled.
    if (reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    return std::min(static_cast<float>(Screen::width()) / reference.x, static_cast<float>(Screen::height()) / reference.y);
}

float Canvas::textScaleFactor() const {
    const glm::vec2 referenceSize = activeReferenceSize();
    const float shorterReference = std::min(referenceSize.x, referenceSize.y);
    if (shorterReference <= 0.0f) return scaleFactor();
    const float shorterScreen = float(std::min(Screen::width(), Screen::height()));
    // With a 540x960 reference on a 960x540 screen, layout scales by 540 / 960 = 0.5625, while
    // text gets 540 / 540 = 1.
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
