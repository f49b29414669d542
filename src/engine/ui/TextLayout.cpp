#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

int TextLayout::pixelSize(const Text& text, float textScale) {
    return std::max(1, int(std::lround(text.fontSize * textScale)));
}

Rect TextLayout::place(const Text& text, const Rect& box, glm::vec2 rendered) {
    float w = rendered.x, h = rendered.y;
    // A label larger than its box shrinks to fit rather than spill over its neighbours.
    float k = 1.0f;
    if (w > box.width && w > 0.0f && box.width > 0.0f) k = box.width / w;
    if (h * k > box.height && h > 0.0f && box.height > 0.0f) k = box.height / h;
    w *= k;
    h *= k;
    float x = box.x;
    if (text.align == TextAlign::Center) x = box.x + (box.width - w) * 0.5f;
    else if (text.align == TextAlign::Right) x = box.x + box.width - w;
    const float y = box.y + (box.height - h) * 0.5f;
    return {std::round(x), std::round(y), w, h};
}

}  // namespace engine
