#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace engine {

/// A horizontal carousel of panels (the object's children) that the pointer
/// drags and that settles on the nearest panel. Once it has settled on a panel
/// other than its current one it raises onPanelChanged; during that call
/// currentPanel() is still the old panel and targetPanel() the new one.
///
/// Every direct child is a panel, active or not, in child order. Panel i is
/// laid out in a slot the size of the carousel's own rectangle (the viewport),
/// i viewports to the right, and the whole row is shifted by contentOffset().
/// Its per-frame step moves it on unscaled time, so it also runs during a pause.
class ScrollSnap final : public Behaviour {
public:
    std::function<void()> onPanelChanged;
    /// How fast it closes in on the target: the remaining distance shrinks by e^(-snapRate) per second.
    float snapRate = 12.0f;
    /// A drag longer than this fraction of the viewport goes on to the next or previous panel.
    float swipeThreshold = 0.1f;

    /// Makes panel (clamped to the panels there are) the target; the carousel moves there by itself.
    void goToPanel(int panel);
    int currentPanel() const { return current_; }
    int targetPanel() const { return target_; }
    int panelCount() const;

    /// Where the row stands, in panels: 0 shows panel 0, 1.5 half of panels 1 and 2.
    float position() const { return position_; }
    /// The row's horizontal shift in screen pixels (negative once past panel 0).
    float contentOffset() const;
    void hashDrawn(DrawHash& hash) const override;
    /// The carousel's own rectangle on screen.
    Rect viewportRect() const;
    /// The slot panel i is laid out in, shifted with the row.
    Rect panelSlot(int index) const;

    // The pointer, fed by the event system (screen x in pixels).
    bool dragging() const { return dragging_; }
    void beginDrag(float pointerX);
    void dragTo(float pointerX);
    /// Picks the target: the nearest panel, or the next/previous one after a drag past swipeThreshold.
    void endDrag();

    /// Moves toward the target and raises onPanelChanged once settled.
    void update() override;

private:
    int clampPanel(int panel) const;

    int current_ = 0;
    int target_ = 0;
    float position_ = 0.0f;
    bool dragging_ = false;
    float dragOriginX_ = 0.0f;
    float dragOriginPosition_ = 0.0f;
};

}  // namespace engine
