#pragma once

#include "engine/core/DrawHash.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class GameObject;

/// The root of an interface layer, drawn over the world. Layout is authored for
/// a reference size and scaled to the screen keeping the aspect ratio. A canvas
/// covers the whole screen; canvases with a higher sortingOrder are drawn (and
/// take the pointer) over those with a lower one.
class Canvas final : public Component {
public:
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    glm::vec2 referenceSize{540.0f, 960.0f};
    /// The page laid out on a screen at least as wide as it is tall; zero: referenceSize there too.
    /// Read every frame, so a turn of the screen rescales the layer at once.
    glm::vec2 wideReferenceSize{0.0f, 0.0f};

    void hashDrawn(DrawHash& hash) const override {
        hash.add(sortingOrder);
        hash.add(referenceSize);
        hash.add(wideReferenceSize);
    }

    /// The reference size for the screen's shape now.
    glm::vec2 activeReferenceSize() const;

    /// Reference pixels to screen pixels: the reference size fitted into the
    /// screen, min(width / reference width, height / reference height).
    float scaleFactor() const;
    /// Reference pixels to screen pixels for text: at least scaleFactor(), and on a
    /// screen wider than the reference shape the screen's shorter side over the
    /// reference's shorter side, so that labels stay readable on a small square
    /// or landscape window where the layout itself is scaled down by the height.
    float textScaleFactor() const;

    /// The canvas an object belongs to: on the object itself or its nearest ancestor; nullptr outside any canvas.
    static const Canvas* of(const GameObject& object);
    /// The scale factor of the object's canvas, 1 outside any canvas.
    static float scaleFor(const GameObject& object);
    /// The text scale factor of the object's canvas, 1 outside any canvas.
    static float textScaleFor(const GameObject& object);
};

}  // namespace engine
