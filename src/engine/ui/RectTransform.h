#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

/// A rectangle in screen pixels (x, y of the top-left corner; y grows downwards).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

/// Places an interface element relative to its parent's rectangle (or the
/// screen for the canvas root): anchors are fractions of the parent, (0,0) top
/// left; offsets and sizes are in reference pixels, scaled with the canvas.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    /// The element's rectangle on screen, in pixels.
    Rect screenRect() const;
};

}  // namespace engine
