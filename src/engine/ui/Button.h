#pragma once

#include "engine/core/DrawHash.h"
#include "engine/scene/Component.h"

#include <functional>
#include <vector>

namespace engine {

/// A button: fires its click bindings when a press is released over it. The
/// event system gives it presses only while it is interactable, active and not
/// shut off by a canvas group.
class Button final : public Component {
public:
    bool interactable = true;
    /// Takes the keyboard focus; false for a backdrop that only catches presses.
    bool navigable = true;
    std::vector<std::function<void()>> onClick;

    /// Binds a public method (or any callable) to the click.
    void bind(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
    /// Runs every binding, in order. A binding that throws is reported (log and
    /// event log) and the others still run.
    void click();
    /// True while a press that began on this button is held (the pressed look).
    bool pressed = false;
    /// A press held still on the button this long (game clock, unscaled) runs onHold
    /// instead, and its release clicks nothing; none bound: a press only ever clicks.
    std::function<void()> onHold;
    double holdSeconds = 0.5;

    void hashDrawn(DrawHash& hash) const override {
        hash.add(interactable);
        hash.add(pressed);
    }
};

}  // namespace engine
