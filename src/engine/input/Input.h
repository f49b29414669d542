#pragma once

#include "engine/input/InputOp.h"
#include "engine/input/WarningTally.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// The pointers, the back key and the keyboard's few interface keys, as seen
/// during the current frame. The frame loop feeds it from window events or a
/// replay script. Every pointer (the mouse, each finger) is its own: each
/// press, move and release is kept in the order it came, with its own place.
class Input {
public:
    /// Names a pointer while it is down: the mouse is 0, each finger its own number.
    using PointerId = std::int64_t;
    static constexpr PointerId mouse = 0;
    /// What a pointer did.
    enum class PointerAction {
        Down,
        Move,
        Up,
        /// Let go without the player lifting it (the window lost the focus): never a click.
        Cancel,
    };
    struct PointerEvent {
        PointerAction action = PointerAction::Down;
        PointerId pointer = mouse;
        glm::vec2 at{0.0f};
    };
    /// Pointers held at once; a press beyond them is ignored with a warning.
    static constexpr std::size_t maxHeld = 10;
    /// Pointer events kept in one frame; further presses are ignored with a
    /// warning and further moves only move (a flood stays bounded).
    static constexpr std::size_t maxEventsPerFrame = 256;

    /// A key that moves the keyboard focus among the interface's controls.
    enum class Navigation { None, Next, Previous, Left, Right };
    /// A key of the interface's focus as it came: a move, or a press of the focused control (None).
    struct FocusKey {
        Navigation move = Navigation::None;
        bool submit() const { return move == Navigation::None; }
    };

    static Input& current();

    // Read by game code.
    /// Every press, move and release of this frame, of every pointer, in order.
    const std::vector<PointerEvent>& pointerEvents() const { return events_; }
    /// Where each press of this frame went down, in order.
    std::vector<PointerEvent> presses() const;
    /// Some pointer went down during this frame.
    bool pointerDown() const { return down_; }
    /// Some pointer went up (or was let go) during this frame.
    bool pointerUp() const { return up_; }
    /// Some pointer is down now.
    bool pointerHeld() const { return !held_.empty(); }
    /// The pointer is down now, and where.
    bool held(PointerId pointer) const;
    /// Where the latest pointer event happened, in pixels, 0,0 at the top left.
    glm::vec2 pointerPosition() const { return position_; }
    /// Whether the player points with a finger, so texts say "tap" and "swipe" rather
    /// than "click" and "drag": as the latest press or focus key says (a finger: yes;
    /// the mouse or the keyboard: no), and before any, whether the screen is held in the hand.
    bool touchInUse() const;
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
    /// Counts frames begun: tells the input of this frame from what was read in an earlier one.
    std::uint64_t frameNumber() const { return frame_; }
    /// Every call that fed this frame, in order (moves of one pointer in a row as the last):
    /// applied again to an input in the state this frame began in, they make the same frame.
    const std::vector<InputOp>& fed() const { return fed_; }
    /// Makes one call again, as it was fed.
    void apply(const InputOp& op);
    /// Calls kept in fed() a frame; a flood beyond them would be ignored anyway.
    static constexpr std::size_t maxFedPerFrame = 4 * maxEventsPerFrame;

    // Fed by the frame loop.
    void beginFrame();
    /// A pointer goes down; one already down only moves.
    void press(glm::vec2 at, PointerId pointer = mouse);
    /// A pointer moves; the mouse moves while up too (it only hovers then).
    void move(glm::vec2 to, PointerId pointer = mouse);
    /// A pointer goes up; one that is not down is ignored with a warning.
    void release(glm::vec2 at, PointerId pointer = mouse);
    /// Lets go of every pointer held, as Cancel: the window lost them.
    void cancelAll();
    void pressBack() {
        note({InputOp::Kind::Back});
        back_ = key_ = true;
    }
    void pressNavigation(Navigation to) {
        if (to == Navigation::None) return;
        note({InputOp::Kind::Navigate, 0, {}, std::uint8_t(to)});
        navigation_ = to;
        key_ = true;
        pointing_ = Pointing::MouseOrKeys;
        focusKeys_.push_back({to});
    }
    void pressSubmit() {
        note({InputOp::Kind::Submit});
        submit_ = key_ = true;
        pointing_ = Pointing::MouseOrKeys;
        focusKeys_.push_back({Navigation::None});
    }
    /// A key with no role of its own.
    void pressKey() {
        note({InputOp::Kind::Key});
        key_ = true;
    }
    void loseFocus() {
        note({InputOp::Kind::LoseFocus});
        focusLost_ = true;
    }
    void reset() { *this = Input(); }

private:
    struct Held {
        PointerId pointer;
        glm::vec2 at;
    };
    Held* find(PointerId pointer);
    void note(const InputOp& op);

    bool down_ = false, up_ = false, back_ = false, focusLost_ = false, submit_ = false, key_ = false;
    Navigation navigation_ = Navigation::None;
    enum class Pointing { Unknown, Finger, MouseOrKeys };  // what pressed last
    Pointing pointing_ = Pointing::Unknown;
    std::vector<FocusKey> focusKeys_;
    std::vector<PointerEvent> events_;
    std::vector<InputOp> fed_;
    std::vector<Held> held_;
    glm::vec2 position_{0.0f};
    std::uint64_t frame_ = 0;
    WarningTally tooManyHeld_{"a press of a pointer beyond the most held at once"};
    WarningTally tooManyInFrame_{"a press beyond the most pointer events of one frame"};
    WarningTally releaseWithoutPress_{"a release of a pointer that was not down"};
};

}  // namespace engine
