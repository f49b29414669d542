/*
 * Turns the calls fed to it into one frame's events and flags. beginFrame clears what belongs to a
 * single frame; press, move, release and cancelAll then update held_, the pointers down now, and
 * append to events_ for game code to read. held_ decides what a call means: a press of a held
 * pointer becomes a move. Calls are also noted in fed_, for apply to repeat.
 */
#include "engine/input/Input.h"

#include "engine/core/Screen.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {
std::string describe(Input::PointerId pointer, glm::vec2 at) {
    return "pointer " + std::to_string(pointer) + " at " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y));
}
}  // namespace

Input& Input::current() {
    static Input input;
    return input;
}

std::vector<Input::PointerEvent> Input::presses() const {
    std::vector<PointerEvent> out;
    for (const PointerEvent& e : events_)
        if (e.action == PointerAction::Down) out.push_back(e);
    return out;
}

bool Input::held(PointerId pointer) const {
    return std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.pointer == pointer; });
}

// The result points into held_, so it is good only until a pointer is added or removed; null means
// not down.
Input::Held* Input::find(PointerId pointer) {
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointer == pointer; });
    return it == held_.end() ? nullptr : &*it;
}

bool Input::touchInUse() const {
    if (pointing_ == Pointing::Unknown) return Screen::handheld();
    return pointing_ == Pointing::Finger;
}

// held_, pointing_ and position_ stay, since a finger can remain down across frames.
void Input::beginFrame() {
    down_ = up_ = back_ = focusLost_ = submit_ = key_ = false;
    navigation_ = Navigation::None;
    focusKeys_.clear();
    events_.clear();
    fed_.clear();
    ++frame_;
}

void Input::note(const InputOp& op) {
    // Only the last entry is compared, which keeps the order between pointers: moves of pointers
    // 1, 2, 1 stay three entries, while 1, 1, 2 become two.
    if (op.kind == InputOp::Kind::Move && !fed_.empty() && fed_.back().kind == InputOp::Kind::Move &&
        fed_.back().pointer == op.pointer) {
        fed_.back().at = op.at;
        return;
    }
    if (fed_.size() < maxFedPerFrame) fed_.push_back(op);
}

void Input::apply(const InputOp& op) {
    switch (op.kind) {
        case InputOp::Kind::Press: press(op.at, op.pointer); break;
        case InputOp::Kind::Move: move(op.at, op.pointer); break;
        case InputOp::Kind::Release: release(op.at, op.pointer); break;
        case InputOp::Kind::CancelAll: cancelAll(); break;
        case InputOp::Kind::Back: pressBack(); break;
        case InputOp::Kind::Navigate:
            // Checked before the cast: 1 to 4 are Next to Right, while 0 (None) is dropped.
            if (op.navigation >= 1 && op.navigation <= 4) pressNavigation(Navigation(op.navigation));
            break;
        case InputOp::Kind::Submit: pressSubmit(); break;
        case InputOp::Kind::Key: pressKey(); break;
        case InputOp::Kind::LoseFocus: loseFocus(); break;
    }
}

void Input::press(glm::vec2 at, PointerId pointer) {
    // Noted ahead of the checks, so a press refused below is refused again when repeated.
    note({InputOp::Kind::Press, pointer, at});
    if (find(pointer)) {
        move(at, pointer);
        return;
    }
    if (held_.size() >= maxHeld) {
        tooManyHeld_.note(describe(pointer, at));
        return;
    }
    if (events_.size() >= maxEventsPerFrame) {
        tooManyInFrame_.note(describe(pointer, at));
        return;
    }
    held_.push_back({pointer, at});
    events_.push_back({PointerAction::Down, pointer, at});
    pointing_ = pointer == mouse ? Pointing::MouseOrKeys : Pointing::Finger;
    position_ = at;
    down_ = true;
}

void Input::move(glm::vec2 to, PointerId pointer) {
    Held* h = find(pointer);
    // A hover moves nothing the game reads: only moves of a pointer held are kept.
    if (h) note({InputOp::Kind::Move, pointer, to});
    if (!h) {
        // The mouse hovers; a finger that is not down has nothing to move.
        if (pointer == mouse && held_.empty()) position_ = to;
        return;
    }
    h->at = to;
    position_ = to;
    // Many moves of one pointer in a row are one move to where it ended.
    if (!events_.empty() && events_.back().action == PointerAction::Move && events_.back().pointer == pointer) {
        events_.back().at = to;
    } else if (events_.size() < maxEventsPerFrame) {
        // In a full frame the move is missing from events_, but held_ and position_ already have
        // it.
        events_.push_back({PointerAction::Move, pointer, to});
    }
}

void Input::release(glm::vec2 at, PointerId pointer) {
    note({InputOp::Kind::Release, pointer, at});
    Held* h = find(pointer);
    if (!h) {
        releaseWithoutPress_.note(describe(pointer, at));
        return;
    }
    // Subtracting data() gives the index to erase; h must not be used afterwards.
    held_.erase(held_.begin() + (h - held_.data()));
    // Always kept: there are never more releases than presses, and a lost one would leave a press stuck.
    events_.push_back({PointerAction::Up, pointer, at});
    position_ = at;
    up_ = true;
}

void Input::cancelAll() {
    note({InputOp::Kind::CancelAll});
    // Written before held_ is cleared, and without the frame's limit, so each held pointer gets
    // its Cancel at its last known place.
    for (const Held& h : held_) events_.push_back({PointerAction::Cancel, h.pointer, h.at});
    if (!held_.empty()) up_ = true;
    held_.clear();
}

}  // namespace engine
