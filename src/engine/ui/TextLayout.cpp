#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Line {
    Rect icon, text;
};

// The icon (if any) and the text laid out as one line: shrunk together to fit
// the box, aligned together, centred on the box's height.
Line layOut(const Text& text, const Rect& box, glm::vec2 rendered) {
    const float iconSide = text.leadingIcon ? rendered.y : 0.0f;
    const float lead = text.leadingIcon ? iconSide * (1.0f + TextLayout::iconGap) : 0.0f;
    float w = rendered.x + lead, h = rendered.y;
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
    Line line;
    if (text.leadingIcon) line.icon = {std::round(x), std::round(y), iconSide * k, iconSide * k};
    line.text = {std::round(x + lead * k), std::round(y), rendered.x * k, h};
    return line;
}

}  // namespace

int TextLayout::pixelSize(const Text& text, float textScale) {
    return std::max(1, int(std::lround(text.fontSize * textScale)));
}

Rect TextLayout::place(const Text& text, const Rect& box, glm::vec2 rendered) { return layOut(text, box, rendered).text; }

Rect TextLayout::placeIcon(const Text& text, const Rect& box, glm::vec2 rendered) { return layOut(text, box, rendered).icon; }

}  // namespace engine
