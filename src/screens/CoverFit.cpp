/*
 * Resizes an object's rectangle to cover its parent at a fixed aspect, again on each update, so a
 * changed parent size is followed. A non-positive size, scale or aspect leaves the rectangle as it
 * was.
 */
#include "screens/CoverFit.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace huedrop {

void CoverFit::fit() {
    auto& rect = gameObject().requireComponent<engine::RectTransform>();
    const engine::Rect parent = engine::RectTransform::parentRectOf(gameObject());
    const float scale = engine::Canvas::scaleFor(gameObject());
    if (parent.width <= 0 || parent.height <= 0 || scale <= 0 || aspect <= 0) return;
    // In screen pixels, then back to the reference pixels the layout is in.
    const float width = std::max(parent.width, parent.height * aspect);
    // For a 1080x2400 parent at 9:16, the width is max(1080, 1350) = 1350 and the height 2400.
    const float height = width / aspect;
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.anchoredPosition = {0.0f, 0.0f};
    rect.sizeDelta = {width / scale, height / scale};
}

}  // namespace huedrop
