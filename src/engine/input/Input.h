#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace engine {

/// The primary pointer, the back key and the keyboard's few interface keys, as
/// seen during the current frame. The frame loop feeds it from window events or
/// a replay script.
class Input {
public:
    /// A key that moves the keyboard focus among the interface's controls.
    enum class Navigation { None, Next, Previous, Left, Right };
    /// A key of the interface's focus as it came: a move, or a press of the focused control (None).
    struct FocusKey {
        Navigation move = Navigation::None;
        bool submit() const { return move == Navigation::None; }
    };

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
    /// Tab, Shift+Tab or an arrow key went down during this frame: the last of them.
    Navigation navigation() const { return navigation_; }
    /// Enter or Space went down during this frame: the focused control is pressed.
    bool submitPressed() const { return submit_; }
    /// Every focus key of this frame in the order typed: a slow frame loses none.
    const std::vector<FocusKey>& focusKeys() const { return focusKeys_; }
    /// Any key went down during this frame, the back key included.
    bool keyPressed() const { return key_; }

    // Fed by the frame loop.
    void beginFrame() {
        down_ = up_ = back_ = focusLost_ = submit_ = key_ = false;
        navigation_ = Navigation::None;
        focusKeys_.clear();
    }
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
    void pressBack() { back_ = key_ = true; }
    void pressNavigation(Navigation to) {
        if (to == Navigation::None) return;
        navigation_ = to;
        key_ = true;
        focusKeys_.push_back({to});
    }
    void pressSubmit() {
        submit_ = key_ = true;
        focusKeys_.push_back({Navigation::None});
    }
    /// A key with no role of its own.
    void pressKey() { key_ = true; }
    void loseFocus() { focusLost_ = true; }
    void reset() { *this = Input(); }

private:
    bool down_ = false, up_ = false, held_ = false, back_ = false, focusLost_ = false, submit_ = false, key_ = false;
    Navigation navigation_ = Navigation::None;
    std::vector<FocusKey> focusKeys_;
    glm::vec2 position_{0.0f};
};

}  // namespace engine
