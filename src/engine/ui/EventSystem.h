#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class ScrollSnap;

/// Routes the pointer to the interface: a press goes to the topmost interactive
/// control under it and selects it; a press elsewhere clears the selection; a
/// release over the pressed button clicks it.
///
/// Controls are buttons and carousels inside a canvas that is a root of the
/// scene (an interface root); nothing else (images, texts, the world) takes
/// the pointer or stops it. Topmost means drawn last: canvases by sortingOrder,
/// then tree order, children over their parents. A press that moves more than
/// dragThreshold pixels on a carousel, or on a button inside one, drags the
/// carousel and cancels the button's press.
///
/// The keyboard moves the same selection: Tab, Shift+Tab, Down and Up step
/// through the navigable buttons a press at their centre would reach now, in
/// reading order (top to bottom, then left to right), wrapping round; Left and
/// Right do the same, except on a button inside a carousel, where they turn the
/// carousel. Enter or Space clicks the button the keyboard selected. The focus
/// is shown (focusVisible) from a keyboard move until the next press.
class EventSystem final : public Component {
public:
    Handle<GameObject> currentSelectedGameObject;
    /// Screen pixels the pointer may move before a press becomes a carousel drag.
    float dragThreshold = 10.0f;

    /// One frame of pointer routing; the frame loop calls it before any behaviour runs.
    void process(const Input& input);
    /// The topmost interactive control (button or carousel) under a point, or nullptr.
    GameObject* hitTest(glm::vec2 point) const;
    /// The object whose button holds the current press, or nullptr.
    GameObject* pressedObject() const { return pressed_.get(); }
    /// The carousel being dragged, or nullptr.
    ScrollSnap* draggedCarousel() const { return dragging_ ? dragCandidate_.get() : nullptr; }
    /// The keyboard moved the selection and no press has come since: the selection is drawn with a ring.
    bool focusVisible() const { return focusVisible_ && currentSelectedGameObject.get(); }
    /// The buttons the keyboard steps through now, in reading order.
    std::vector<GameObject*> focusOrder() const;

    /// True when the object could take a press now: active, a button that is
    /// interactable or an enabled carousel, and no canvas group above shuts it off.
    static bool takesPointer(const GameObject& object);

private:
    void cancelPress();
    void navigate(Input::Navigation to);
    void submit();

    Handle<GameObject> pressed_;
    Handle<ScrollSnap> dragCandidate_;
    glm::vec2 pressStart_{0.0f};
    bool tracking_ = false;
    bool dragging_ = false;
    bool focusVisible_ = false;
};

}  // namespace engine
