#pragma once

#include "engine/input/Input.h"
#include "engine/input/WarningTally.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

union SDL_Event;

namespace engine {

/// Turns SDL's window events into the engine's input: the left mouse button is
/// pointer 0 and every finger of a touch screen a pointer of its own (SDL's
/// finger events; the mouse events SDL makes from touches are dropped, so a tap
/// counts once), positions in drawable pixels; Escape, Backspace and the
/// Android back key are the back key; Tab, Shift+Tab and the arrows move the
/// interface's focus, Enter and Space press it; losing the focus lets go of every pointer
/// and reports the loss; closing the window asks to quit.
class WindowEvents {
public:
    /// Sets SDL's hints so a touch arrives once, as finger events; call before SDL starts its video.
    static void configureHints();

    /// Feeds one event. pixelScale is drawable pixels per window unit (2 on a
    /// high-DPI screen); drawableSize places fingers, which SDL gives as fractions of the window.
    void handle(const SDL_Event& event, Input& input, glm::vec2 pixelScale, glm::vec2 drawableSize);

    bool quitRequested() const { return quit_; }

private:
    struct Finger {
        std::int64_t touch, finger;
        Input::PointerId pointer;
        bool letGo;  // the window let go of it; its own lift is still to come
    };
    Finger* findFinger(std::int64_t touch, std::int64_t finger);
    Input::PointerId freePointer() const;
    void letGoOfAll(Input& input);

    std::vector<Finger> fingers_;  // at most Input::maxHeld
    bool mouseLetGo_ = false;
    bool quit_ = false;
    WarningTally unknownFinger_{"a touch of a finger that never went down"};
    WarningTally tooManyFingers_{"a finger beyond the most held at once"};
    WarningTally badPosition_{"a touch at no place (not a number)"};
};

}  // namespace engine
