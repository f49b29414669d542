#pragma once

#include <glm/glm.hpp>

union SDL_Event;

namespace engine {

class Input;

/// Turns SDL's window events into the engine's input: the left mouse button is
/// the primary pointer and touches arrive as mouse events (never both, so a tap
/// counts once), positions in drawable pixels; Escape, Backspace and the
/// Android back key are the back key; Tab, Shift+Tab and the arrows move the
/// interface's focus, Enter and Space press it; losing the focus lets go of the pointer
/// and reports the loss; closing the window asks to quit.
class WindowEvents {
public:
    /// Sets SDL's hints so a touch arrives once, as a mouse event; call before SDL starts its video.
    static void configureHints();

    /// Feeds one event. pixelScale is drawable pixels per window unit (2 on a high-DPI screen).
    void handle(const SDL_Event& event, Input& input, glm::vec2 pixelScale);

    bool quitRequested() const { return quit_; }

private:
    bool quit_ = false;
};

}  // namespace engine
