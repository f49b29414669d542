#include "engine/app/WindowEvents.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void WindowEvents::configureHints() {
    // Every finger arrives as finger events of its own; the mouse events SDL
    // would make of the first finger would count that tap twice, and no second
    // finger ever becomes a mouse press. The mouse never becomes touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A click that gives the window focus is also a press in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

WindowEvents::Finger* WindowEvents::findFinger(std::int64_t touch, std::int64_t finger) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.touch == touch && f.finger == finger; });
    return it == fingers_.end() ? nullptr : &*it;
}

Input::PointerId WindowEvents::freePointer() const {
    // The lowest number no finger holds: ids stay small however many taps a session has.
    for (Input::PointerId id = 1;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pointer == id; })) return id;
}

void WindowEvents::letGoOfAll(Input& input) {
    // The lifts will go to another window, or come late: let go now, or the next press would not count.
    mouseLetGo_ = input.held(Input::mouse);
    input.cancelAll();
    for (Finger& f : fingers_) f.letGo = true;
}

void WindowEvents::handle(const SDL_Event& event, Input& input, glm::vec2 pixelScale, glm::vec2 drawableSize) {
    // In whole pixels: a finger's fraction of one means nothing to a tap, and a
    // play's replay writes each place in a few digits.
    auto at = [&](int x, int y) { return glm::round(glm::vec2(float(x) * pixelScale.x, float(y) * pixelScale.y)); };
    auto fingerAt = [&](float x, float y) {
        return glm::round(glm::vec2(std::clamp(x, 0.0f, 1.0f) * drawableSize.x, std::clamp(y, 0.0f, 1.0f) * drawableSize.y));
    };
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        mouseLetGo_ = false;
        input.press(at(event.button.x, event.button.y), Input::mouse);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        if (mouseLetGo_) {
            mouseLetGo_ = false;  // the lift of a press the window let go of already
            break;
        }
        input.release(at(event.button.x, event.button.y), Input::mouse);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        input.move(at(event.motion.x, event.motion.y), Input::mouse);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& t = event.tfinger;
        const std::string which = "touch " + std::to_string(t.touchId) + " finger " + std::to_string(t.fingerId);
        if (!std::isfinite(t.x) || !std::isfinite(t.y)) {
            badPosition_.note(which);
            break;
        }
        const glm::vec2 place = fingerAt(t.x, t.y);
        Finger* finger = findFinger(t.touchId, t.fingerId);
        if (event.type == SDL_FINGERDOWN) {
            if (finger && !finger->letGo) {
                input.move(place, finger->pointer);  // a second down of a finger already down
                break;
            }
            if (finger) fingers_.erase(fingers_.begin() + (finger - fingers_.data()));
            if (fingers_.size() >= Input::maxHeld) {
                // Fingers the window let go of whose lift never came make room first.
                auto stale = std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.letGo; });
                if (stale == fingers_.end()) {
                    tooManyFingers_.note(which);
                    break;
                }
                fingers_.erase(stale);
            }
            const Input::PointerId pointer = freePointer();
            fingers_.push_back({t.touchId, t.fingerId, pointer, false});
            input.press(place, pointer);
        } else if (!finger) {
            unknownFinger_.note(which);
        } else if (event.type == SDL_FINGERMOTION) {
            if (!finger->letGo) input.move(place, finger->pointer);
        } else {
            const bool letGo = finger->letGo;
            const Input::PointerId pointer = finger->pointer;
            fingers_.erase(fingers_.begin() + (finger - fingers_.data()));
            if (!letGo) input.release(place, pointer);
        }
        break;
    }
    case SDL_KEYDOWN:
        if (event.key.repeat) break;
        switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            input.pressBack();
            break;
        case SDLK_TAB:
            input.pressNavigation((event.key.keysym.mod & KMOD_SHIFT) ? Input::Navigation::Previous : Input::Navigation::Next);
            break;
        case SDLK_DOWN:
            input.pressNavigation(Input::Navigation::Next);
            break;
        case SDLK_UP:
            input.pressNavigation(Input::Navigation::Previous);
            break;
        case SDLK_LEFT:
            input.pressNavigation(Input::Navigation::Left);
            break;
        case SDLK_RIGHT:
            input.pressNavigation(Input::Navigation::Right);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            input.pressSubmit();
            break;
        default:
            input.pressKey();
            break;
        }
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            letGoOfAll(input);
            input.loseFocus();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        letGoOfAll(input);
        input.loseFocus();
        break;
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        quit_ = true;
        break;
    default:
        break;
    }
}

}  // namespace engine
