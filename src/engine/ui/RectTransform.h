#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class GameObject;

/// A rectangle in screen pixels (x, y of the top-left corner; y grows downwards).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// The overlap of two rectangles (empty, with zero size, when they do not meet).
    Rect intersect(const Rect& other) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// Places an interface element relative to its parent's rectangle (or the
/// screen for the canvas root): anchors are fractions of the parent, (0,0) top
/// left; offsets and sizes are in reference pixels, scaled with the canvas.
///
/// The anchor reference point is the point of the anchor span picked by the
/// pivot; anchoredPosition moves the pivot away from it (y grows downwards);
/// the size is the anchor span plus sizeDelta. A canvas object covers the whole
/// screen whatever its own fields say. The panels of a ScrollSnap are laid out
/// in their slot of the carousel, so their rectangles move with it.
class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    /// The element's rectangle on screen, in pixels.
    Rect screenRect() const;
    void hashDrawn(DrawHash& hash) const override;

    /// Sets both anchors to the whole parent and clears offset and size: the element fills its parent.
    void stretch();

    /// The rectangle of any object: its RectTransform's, the whole screen for a
    /// canvas, and the rectangle it is laid out in when it has no RectTransform.
    static Rect rectOf(const GameObject& object);
    /// The rectangle the object is laid out in: its parent's rectangle, its slot
    /// when the parent is a carousel, the whole screen for a root.
    static Rect parentRectOf(const GameObject& object);
    /// The whole screen (engine::Screen), in pixels.
    static Rect screen();
};

}  // namespace engine
