#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class ScrollSnap;

/// Routes the pointers to the interface: every press of a frame, in order, goes
/// to the topmost interactive control under it and selects it; a press
/// elsewhere clears the selection; a release over the pressed button clicks it.
/// One press is followed at a time, the latest: a press of another pointer takes
/// over from one still held, except from a carousel drag, which stays with the
/// pointer that began it (a press meanwhile neither takes it over nor selects).
///
/// Controls are buttons and carousels inside a canvas that is a root of the
/// scene (an interface root); nothing else (images, texts, the world) takes
/// the pointer or stops it. Topmost means drawn last: canvases by sortingOrder,
/// then tree order, children over their parents. A press that moves more than
/// dragThreshold pixels on a carousel, or on a button inside one, drags the
/// carousel and cancels the button's press. A press held still on a button with
/// an onHold binding past its holdSeconds runs that binding and clicks nothing.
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

    /// A press of a frame and the selection it left.
    struct RoutedPress {
        Input::PointerId pointer = Input::mouse;
        glm::vec2 at{0.0f};
        Handle<GameObject> selected;
    };

    /// One frame of pointer routing; the frame loop calls it before any behaviour runs.
    void process(const Input& input);
    /// Each press of input's frame, in order, with the selection it left; for a
    /// frame not routed here (no process call), input's presses and the selection now.
    std::vector<RoutedPress> routedPresses(const Input& input) const;
    /// The topmost interactive control (button or carousel) under a point, or nullptr.
    GameObject* hitTest(glm::vec2 point) const;
    /// The object whose button holds the current press, or nullptr.
    GameObject* pressedObject() const { return pressed_.get(); }
    /// The keyboard moved the selection and no press has come since: the selection is drawn with a ring.
    bool focusVisible() const { return focusVisible_ && currentSelectedGameObject.get(); }
    /// The buttons the keyboard steps through now, in reading order.
    std::vector<GameObject*> focusOrder() const;
    /// The ring round the focused control: whether it is shown, and round which.
    void hashDrawn(DrawHash& hash) const override;

    /// True when the object could take a press now: active, a button that is
    /// interactable or an enabled carousel, and no canvas group above shuts it off.
    static bool takesPointer(const GameObject& object);

private:
    void cancelPress();
    void pointerDown(const Input::PointerEvent& event);
    void follow(glm::vec2 at);
    void pointerUp(glm::vec2 at);
    void navigate(Input::Navigation to);
    void submit();

    Handle<GameObject> pressed_;
    Handle<ScrollSnap> dragCandidate_;
    glm::vec2 pressStart_{0.0f};
    double pressTime_ = 0;  // the unscaled game clock at the press followed
    Input::PointerId tracked_ = Input::mouse;
    std::vector<RoutedPress> routed_;
    std::uint64_t routedFrame_ = 0;
    bool routedAny_ = false;
    bool tracking_ = false;
    bool dragging_ = false;
    bool focusVisible_ = false;
};

}  // namespace engine
