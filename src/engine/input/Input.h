#pragma once

#include <glm/glm.hpp>

namespace engine {

/// The primary pointer and the back key, as seen during the current frame.
/// The frame loop feeds it from window events or a replay script.
class Input {
public:
    static Input& current();

    // Read by game code.
    /// The pointer went down during this frame.
    bool pointerDown() const { return down_; }
    /// The pointer went up during this frame.
    bool pointerUp() const { return up_; }
    bool pointerHeld() const { return held_; }
    /// Pointer position in pixels, 0,0 at the top left.
    glm::vec2 pointerPosition() const { return position_; }
    bool backPressed() const { return back_; }
    /// The window lost the focus during this frame (the player switched away).
    bool focusLost() const { return focusLost_; }

    // Fed by the frame loop.
    void beginFrame() { down_ = up_ = back_ = focusLost_ = false; }
    void press(glm::vec2 at) {
        position_ = at;
        if (!held_) down_ = true;
        held_ = true;
    }
    void move(glm::vec2 to) { position_ = to; }
    void release(glm::vec2 at) {
        position_ = at;
        if (held_) up_ = true;
        held_ = false;
    }
    void pressBack() { back_ = true; }
    void loseFocus() { focusLost_ = true; }
    void reset() { *this = Input(); }

private:
    bool down_ = false, up_ = false, held_ = false, back_ = false, focusLost_ = false;
    glm::vec2 position_{0.0f};
};

}  // namespace engine
