#include "engine/ui/EventSystem.h"

#include "engine/core/DrawHash.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/time/Clock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace engine {

namespace {

struct Hit {
    GameObject* object = nullptr;
    int sortingOrder = std::numeric_limits<int>::min();
};

// One depth-first walk in drawing order. A later hit with the same or a higher
// sorting order is drawn over the earlier one, so it replaces it.
void walk(GameObject& o, glm::vec2 point, std::optional<Rect> clip, int sortingOrder, bool interactable,
          Hit& best) {
    if (o.destroyed() || !o.activeSelf()) return;
    // One pass over the components finds all four kinds: a press walks every
    // element of every interface root, most of them pictures and labels.
    bool blocks = true;
    const Canvas* canvas = nullptr;
    const Button* button = nullptr;
    const ScrollSnap* carousel = nullptr;
    for (const auto& c : o.components()) {
        if (const auto* group = c->as<CanvasGroup>()) {
            blocks = blocks && group->blocksRaycasts;
            interactable = interactable && group->interactable;
        } else if (const auto* asCanvas = c->as<Canvas>()) {
            if (!canvas) canvas = asCanvas;
        } else if (const auto* asButton = c->as<Button>()) {
            if (!button) button = asButton;
        } else if (const auto* asCarousel = c->as<ScrollSnap>()) {
            if (!carousel) carousel = asCarousel;
        }
    }
    if (!blocks) return;
    if (canvas) sortingOrder = canvas->sortingOrder;

    const bool control = (button && button->interactable) || (carousel && carousel->enabled);
    if (control && interactable && sortingOrder >= best.sortingOrder) {
        const Rect rect = RectTransform::rectOf(o);
        if (rect.contains(point) && (!clip || clip->contains(point))) best = {&o, sortingOrder};
    }
    // What lies outside a carousel's viewport is not on show there.
    if (carousel) clip = clip ? clip->intersect(carousel->viewportRect()) : carousel->viewportRect();
    for (GameObject* child : o.children()) walk(*child, point, clip, sortingOrder, interactable, best);
}

ScrollSnap* carouselOf(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        if (auto* carousel = o->getComponent<ScrollSnap>())
            return EventSystem::takesPointer(*o) ? carousel : nullptr;
    return nullptr;
}

void collectButtons(GameObject& o, std::vector<GameObject*>& out) {
    if (o.destroyed() || !o.activeSelf()) return;
    if (const auto* button = o.getComponent<Button>(); button && button->navigable) out.push_back(&o);
    for (int i = 0; i < o.childCount(); ++i) collectButtons(o.child(i), out);
}

}  // namespace

bool EventSystem::takesPointer(const GameObject& object) {
    if (object.destroyed() || !object.activeInHierarchy()) return false;
    if (!effectiveInteractable(object) || !effectiveBlocksRaycasts(object)) return false;
    const auto* button = object.getComponent<Button>();
    const auto* carousel = object.getComponent<ScrollSnap>();
    return (button && button->interactable) || (carousel && carousel->enabled);
}

GameObject* EventSystem::hitTest(glm::vec2 point) const {
    Hit best;
    // Only interface roots are walked: the world's objects (every block and its
    // effects) hold no controls, and walking them cost more than the rest of a press.
    gameObject().scene().forEachRoot([&](GameObject& root) {
        if (root.getComponent<Canvas>()) walk(root, point, std::nullopt, 0, true, best);
    });
    return best.object;
}

void EventSystem::cancelPress() {
    if (auto* object = pressed_.get())
        if (auto* button = object->getComponent<Button>()) button->pressed = false;
    if (dragging_)
        if (auto* carousel = dragCandidate_.get()) carousel->endDrag();
    pressed_ = {};
    dragCandidate_ = {};
    tracking_ = false;
    dragging_ = false;
}

std::vector<GameObject*> EventSystem::focusOrder() const {
    std::vector<GameObject*> buttons;
    gameObject().scene().forEachRoot([&](GameObject& root) {
        if (root.getComponent<Canvas>()) collectButtons(root, buttons);
    });
    std::vector<std::pair<glm::vec2, GameObject*>> reachable;
    for (GameObject* button : buttons) {
        // What a press at its centre would not reach (covered, clipped, shut off) the keyboard skips too.
        const glm::vec2 centre = RectTransform::rectOf(*button).center();
        if (takesPointer(*button) && hitTest(centre) == button) reachable.emplace_back(centre, button);
    }
    std::stable_sort(reachable.begin(), reachable.end(), [](const auto& a, const auto& b) {
        const float dy = a.first.y - b.first.y;
        if (std::abs(dy) > 0.5f) return dy < 0.0f;
        return a.first.x < b.first.x;
    });
    std::vector<GameObject*> order;
    for (const auto& entry : reachable) order.push_back(entry.second);
    return order;
}

void EventSystem::navigate(Input::Navigation to) {
    using Navigation = Input::Navigation;
    GameObject* selected = currentSelectedGameObject.get();
    if ((to == Navigation::Left || to == Navigation::Right) && selected) {
        if (ScrollSnap* carousel = carouselOf(selected)) {
            // Its buttons move out of reach: the next step picks from the panel that comes in.
            carousel->goToPanel(carousel->targetPanel() + (to == Navigation::Right ? 1 : -1));
            currentSelectedGameObject = {};
            focusVisible_ = true;
            return;
        }
    }
    const std::vector<GameObject*> order = focusOrder();
    focusVisible_ = true;
    if (order.empty()) {
        currentSelectedGameObject = {};
        return;
    }
    const bool forward = to == Navigation::Next || to == Navigation::Right;
    const auto n = std::ptrdiff_t(order.size());
    const auto it = std::find(order.begin(), order.end(), selected);
    std::ptrdiff_t index = forward ? 0 : n - 1;
    if (it != order.end()) index = ((it - order.begin()) + (forward ? 1 : n - 1)) % n;
    currentSelectedGameObject = order[std::size_t(index)]->handle();
}

void EventSystem::submit() {
    GameObject* selected = currentSelectedGameObject.get();
    if (!focusVisible_ || !selected || !takesPointer(*selected)) return;
    if (hitTest(RectTransform::rectOf(*selected).center()) != selected) return;
    if (auto* button = selected->getComponent<Button>()) button->click();
}

std::vector<EventSystem::RoutedPress> EventSystem::routedPresses(const Input& input) const {
    if (routedAny_ && routedFrame_ == input.frameNumber()) return routed_;
    std::vector<RoutedPress> out;
    for (const Input::PointerEvent& press : input.presses()) out.push_back({press.pointer, press.at, currentSelectedGameObject});
    return out;
}

void EventSystem::pointerDown(const Input::PointerEvent& event) {
    if (dragging_) {
        // The drag stays with its own pointer: this press neither takes it over nor selects.
        GameObject* hit = hitTest(event.at);
        routed_.push_back({event.pointer, event.at, hit ? hit->handle() : Handle<GameObject>{}});
        return;
    }
    focusVisible_ = false;
    cancelPress();
    GameObject* hit = hitTest(event.at);
    currentSelectedGameObject = hit ? hit->handle() : Handle<GameObject>{};
    tracking_ = true;
    tracked_ = event.pointer;
    pressStart_ = event.at;
    pressTime_ = Clock::current().unscaledTime();
    if (hit) {
        if (auto* button = hit->getComponent<Button>(); button && button->interactable) {
            pressed_ = hit->handle();
            button->pressed = true;
        }
        if (ScrollSnap* carousel = carouselOf(hit)) dragCandidate_ = carousel->handleAs(carousel);
    }
    routed_.push_back({event.pointer, event.at, currentSelectedGameObject});
}

void EventSystem::follow(glm::vec2 at) {
    ScrollSnap* carousel = dragCandidate_.get();
    if (carousel && !dragging_ && glm::length(at - pressStart_) > dragThreshold) {
        // The press was the start of a drag, not a tap on the button under it.
        if (auto* object = pressed_.get())
            if (auto* button = object->getComponent<Button>()) button->pressed = false;
        pressed_ = {};
        carousel->beginDrag(pressStart_.x);
        dragging_ = true;
    }
    if (dragging_ && carousel) carousel->dragTo(at.x);
}

void EventSystem::pointerUp(glm::vec2 at) {
    follow(at);
    GameObject* pressedObject = pressed_.get();
    const bool releasedOverIt = pressedObject && hitTest(at) == pressedObject;
    cancelPress();  // the state is clean before any binding runs
    if (releasedOverIt)
        if (auto* button = pressedObject->getComponent<Button>()) button->click();
}

void EventSystem::process(const Input& input) {
    routed_.clear();
    routedFrame_ = input.frameNumber();
    routedAny_ = true;
    // With the focus gone the release may never come: let go of everything now.
    if (input.focusLost()) cancelPress();

    for (const Input::FocusKey& key : input.focusKeys()) {
        if (key.submit()) submit();
        else navigate(key.move);
    }

    for (const Input::PointerEvent& event : input.pointerEvents()) {
        if (event.action == Input::PointerAction::Down) {
            pointerDown(event);
            continue;
        }
        // Only the pointer of the press followed moves the drag or clicks.
        if (!tracking_ || event.pointer != tracked_) continue;
        switch (event.action) {
            case Input::PointerAction::Move: follow(event.at); break;
            case Input::PointerAction::Up: pointerUp(event.at); break;
            case Input::PointerAction::Cancel: cancelPress(); break;
            case Input::PointerAction::Down: break;
        }
    }
    // Held long enough: the hold's binding, once, and the release that follows is no click.
    if (GameObject* object = pressed_.get(); object && tracking_ && !dragging_)
        if (auto* button = object->getComponent<Button>(); button && button->onHold &&
                                                           Clock::current().unscaledTime() - pressTime_ >= button->holdSeconds) {
            const std::function<void()> hold = button->onHold;
            cancelPress();
            hold();
        }
}

void EventSystem::hashDrawn(DrawHash& hash) const {
    const bool ring = focusVisible();
    hash.add(ring);
    hash.add(ring ? currentSelectedGameObject.get() : nullptr);
}

}  // namespace engine
