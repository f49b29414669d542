#include "engine/ui/ScrollSnap.h"

#include "engine/core/DrawHash.h"
#include "engine/core/DetMath.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/RunCallback.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Close enough to stand on the panel: a thousandth of its width, about a pixel at most.
constexpr float settleDistance = 1e-3f;
}  // namespace

int ScrollSnap::panelCount() const { return gameObject().childCount(); }

int ScrollSnap::clampPanel(int panel) const {
    const int last = std::max(0, panelCount() - 1);
    return std::clamp(panel, 0, last);
}

void ScrollSnap::goToPanel(int panel) { target_ = clampPanel(panel); }

Rect ScrollSnap::viewportRect() const { return RectTransform::rectOf(gameObject()); }

float ScrollSnap::contentOffset() const { return -position_ * viewportRect().width; }

Rect ScrollSnap::panelSlot(int index) const {
    Rect slot = viewportRect();
    slot.x += (static_cast<float>(index) - position_) * slot.width;
    return slot;
}

void ScrollSnap::beginDrag(float pointerX) {
    dragging_ = true;
    dragOriginX_ = pointerX;
    dragOriginPosition_ = position_;
}

void ScrollSnap::dragTo(float pointerX) {
    if (!dragging_) return;
    const float width = viewportRect().width;
    if (width <= 0.0f) return;
    // Moving the pointer left brings the next panel in.
    const float last = static_cast<float>(std::max(0, panelCount() - 1));
    position_ = std::clamp(dragOriginPosition_ - (pointerX - dragOriginX_) / width, 0.0f, last);
}

void ScrollSnap::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    const int from = clampPanel(static_cast<int>(std::lround(dragOriginPosition_)));
    const float moved = position_ - dragOriginPosition_;
    int to = clampPanel(static_cast<int>(std::lround(position_)));
    // A short flick still turns the page; a long one lands wherever it is nearest.
    if (to == from && std::fabs(moved) > swipeThreshold) to = clampPanel(from + (moved > 0 ? 1 : -1));
    target_ = to;
}

void ScrollSnap::update() {
    if (dragging_) return;
    const float goal = static_cast<float>(target_);
    if (position_ != goal) {
        const float dt = static_cast<float>(Clock::current().unscaledDeltaTime());
        // Exponential approach: the same path whatever the frame rate, and the same bits
        // on every build (where the panels stand decides which button a tap meets).
        position_ += (goal - position_) * (1.0f - DetMath::exp(-snapRate * dt));
        if (std::fabs(goal - position_) < settleDistance) position_ = goal;
    }
    if (position_ != goal || target_ == current_) return;

    const int settled = target_;
    runCallback(onPanelChanged, gameObject(), "panel changed");
    // The notification may already have sent it elsewhere; that move raises its own notification.
    current_ = settled;
}

void ScrollSnap::hashDrawn(DrawHash& hash) const {
    hash.add(contentOffset());
    hash.add(viewportRect());
}

}  // namespace engine
