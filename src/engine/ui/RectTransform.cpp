/*
 * Screen rectangles are worked out on demand by climbing the parents: screenRect asks parentRectOf
 * for the space it is laid out in, which goes back through rectOf until a canvas or a root gives
 * the whole screen. Nothing is cached, so every call uses the parents' current fields.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/DrawHash.h"
#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollSnap.h"

#include <algorithm>

namespace engine {

Rect Rect::intersect(const Rect& other) const {
    float left = std::max(x, other.x);
    float top = std::max(y, other.y);
    float right = std::min(x + width, other.x + other.width);
    float bottom = std::min(y + height, other.y + other.height);
    // Rectangles that do not meet give a negative span; clamped to zero, it makes contains() false
    // for every point.
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

Rect RectTransform::screen() {
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect RectTransform::parentRectOf(const GameObject& object) {
    const GameObject* parent = object.parent();
    if (!parent) return screen();
    if (const auto* carousel = parent->getComponent<ScrollSnap>()) {
        for (int i = 0; i < parent->childCount(); ++i)
            if (&parent->child(i) == &object) return carousel->panelSlot(i);
    }
    return rectOf(*parent);
}

Rect RectTransform::rectOf(const GameObject& object) {
    if (object.getComponent<Canvas>()) return screen();
    if (const auto* rt = object.getComponent<RectTransform>()) return rt->screenRect();
    return parentRectOf(object);
}

Rect RectTransform::screenRect() const {
    const GameObject& self = gameObject();
    if (self.getComponent<Canvas>()) return screen();
    const Rect parent = parentRectOf(self);
    const float scale = Canvas::scaleFor(self);

    const glm::vec2 origin{parent.x, parent.y};
    const glm::vec2 extent{parent.width, parent.height};
    const glm::vec2 lo = origin + anchorMin * extent;
    const glm::vec2 hi = origin + anchorMax * extent;
    // The parent is already in screen pixels, so only sizeDelta and anchoredPosition are scaled.
    // Across a parent 200 wide at x 0, with anchors 0.5, pivot 1, sizeDelta 50, offset 10 and
    // scale 2: lo and hi are 100, size 100, pivotAt 120, left edge 20.
    const glm::vec2 size = (hi - lo) + sizeDelta * scale;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition * scale;
    const glm::vec2 topLeft = pivotAt - size * pivot;
    return {topLeft.x, topLeft.y, size.x, size.y};
}

void RectTransform::stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

void RectTransform::hashDrawn(DrawHash& hash) const {
    // Where it lands: its parents' rectangles and the screen's size are in it.
    hash.add(screenRect());
}

}  // namespace engine
