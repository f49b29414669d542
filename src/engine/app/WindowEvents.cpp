#include "engine/app/WindowEvents.h"

#include "engine/input/Input.h"

#include <SDL.h>

namespace engine {

void WindowEvents::configureHints() {
    // One source of truth for the pointer: touches become mouse events, and the
    // mouse never becomes touches. Handling both would count every tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A click that gives the window focus is also a press in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

void WindowEvents::handle(const SDL_Event& event, Input& input, glm::vec2 pixelScale) {
    auto at = [&](int x, int y) { return glm::vec2(float(x) * pixelScale.x, float(y) * pixelScale.y); };
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) input.press(at(event.button.x, event.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) input.release(at(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        input.move(at(event.motion.x, event.motion.y));
        break;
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
            // The button-up will go to another window: let go now, or the next press would not count.
            if (input.pointerHeld()) input.release(input.pointerPosition());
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
        if (input.pointerHeld()) input.release(input.pointerPosition());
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
