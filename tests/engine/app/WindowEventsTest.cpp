/*
 * Hands made-up SDL events straight to WindowEvents::handle and checks what they leave in an
 * Input, with no window opened and SDL's queue not used. The last argument of handle is the scale
 * from window to drawable pixels. Input::beginFrame starts a frame and drops what counts for one
 * frame only, so the tests call it before sending events, and again to see a press expire. A
 * request to quit is kept in WindowEvents, not in Input.
 */
#include "engine/app/WindowEvents.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>


namespace engine {
namespace {

SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union: motion and button events keep their position in different members, so
    // the type decides which one is filled.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}
SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    // SDL marks the key-downs that a held key goes on sending with a non-zero repeat.
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(WindowEvents, OneClickIsOnePressAtDrawablePixels) {
    Input input;
    WindowEvents events;
    input.beginFrame();
    // A click within one frame: down and up both arrive before the frame runs.
    events.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 200), input, {2.0f, 2.0f});
    // The release must not wipe out the press: a quick click would otherwise be lost before the
    // frame could see it.
    events.handle(mouse(SDL_MOUSEBUTTONUP, 100, 200), input, {2.0f, 2.0f});
    EXPECT_TRUE(input.pointerDown());
    // The window position (100, 200) times the scale of 2 gives (200, 400).
    EXPECT_EQ(input.pointerPosition(), glm::vec2(200, 400));
    input.beginFrame();
    EXPECT_FALSE(input.pointerDown()) << "a press counts in one frame only";
    // Other buttons are not the pointer.
    events.handle(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), input, {1, 1});
    EXPECT_FALSE(input.pointerDown());
}

TEST(WindowEvents, HintsLetATouchArriveOnlyAsAMouseEvent) {
    // The hints are set first, then read back from SDL, since they are settings of the whole
    // library.
    WindowEvents::configureHints();
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "1");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
    // Finger events themselves are ignored: they would count the same tap again.
    Input input;
    WindowEvents events;
    input.beginFrame();
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    events.handle(finger, input, {1, 1});
    EXPECT_FALSE(input.pointerDown());
}

TEST(WindowEvents, EscapeBackspaceAndAndroidBackAreTheBackKeyOnce) {
    WindowEvents events;
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        // A new Input for each key, so that a press from the round before cannot make this one
        // pass.
        Input input;
        input.beginFrame();
        events.handle(key(sym), input, {1, 1});
        EXPECT_TRUE(input.backPressed()) << sym;
        input.beginFrame();
        events.handle(key(sym, true), input, {1, 1});
        EXPECT_FALSE(input.backPressed()) << "a held key repeats, but it is one press";
    }
    Input input;
    input.beginFrame();
    events.handle(key(SDLK_a), input, {1, 1});
    EXPECT_FALSE(input.backPressed());
}

TEST(WindowEvents, TabTheArrowsEnterAndSpaceWorkTheInterfaceFocus) {
    using Navigation = Input::Navigation;
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        Navigation navigation;
        bool submit;
    };
    // Tab goes backwards with Shift held. The last row is a key with no part in the focus: it must
    // neither move nor submit, yet still count as a key press.
    const Case cases[] = {
        {SDLK_TAB, KMOD_NONE, Navigation::Next, false},     {SDLK_TAB, KMOD_LSHIFT, Navigation::Previous, false},
        {SDLK_DOWN, KMOD_NONE, Navigation::Next, false},    {SDLK_UP, KMOD_NONE, Navigation::Previous, false},
        {SDLK_LEFT, KMOD_NONE, Navigation::Left, false},    {SDLK_RIGHT, KMOD_NONE, Navigation::Right, false},
        {SDLK_RETURN, KMOD_NONE, Navigation::None, true},   {SDLK_KP_ENTER, KMOD_NONE, Navigation::None, true},
        {SDLK_SPACE, KMOD_NONE, Navigation::None, true},    {SDLK_a, KMOD_NONE, Navigation::None, false},
    };
    WindowEvents events;
    for (const Case& c : cases) {
        Input input;
        input.beginFrame();
        SDL_Event e = key(c.sym);
        // key() leaves the modifiers at zero, so they are added here.
        e.key.keysym.mod = c.mod;
        events.handle(e, input, {1, 1});
        EXPECT_EQ(input.navigation(), c.navigation) << c.sym;
        EXPECT_EQ(input.submitPressed(), c.submit) << c.sym;
        EXPECT_TRUE(input.keyPressed()) << c.sym;
        // None of these keys may double as the back key, or moving the focus could also leave the
        // screen.
        EXPECT_FALSE(input.backPressed()) << c.sym;
        input.beginFrame();
        EXPECT_FALSE(input.keyPressed()) << "a key counts in one frame only";
        events.handle(key(c.sym, true), input, {1, 1});
        EXPECT_FALSE(input.keyPressed()) << "a held key repeats, but it is one press";
    }
}

TEST(WindowEvents, LosingFocusLetsGoOfThePointerSoTheNextPressCounts) {
    Input input;
    WindowEvents events;
    input.beginFrame();
    events.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10), input, {1, 1});
    // The new frame drops the press but not the hold, so the pointer is still held when the focus
    // goes.
    input.beginFrame();
    events.handle(window(SDL_WINDOWEVENT_FOCUS_LOST), input, {1, 1});
    EXPECT_TRUE(input.focusLost());
    // The release may go to another window and never arrive here, so losing the focus has to end
    // the hold itself.
    EXPECT_FALSE(input.pointerHeld());
    input.beginFrame();
    // A second button-down with no button-up between them: it counts as a new press because the
    // hold was let go.
    events.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10), input, {1, 1});
    EXPECT_TRUE(input.pointerDown());
}

TEST(WindowEvents, ClosingTheWindowAsksToQuit) {
    for (Uint32 type : {Uint32(SDL_QUIT), Uint32(SDL_WINDOWEVENT)}) {
        Input input;
        // A new object each round, so that the first round's request cannot answer for the second.
        WindowEvents events;
        EXPECT_FALSE(events.quitRequested());
        // Two ways to the same request: SDL's own quit event, and the close event of a window.
        SDL_Event e = type == SDL_QUIT ? SDL_Event{} : window(SDL_WINDOWEVENT_CLOSE);
        if (type == SDL_QUIT) e.type = SDL_QUIT;
        events.handle(e, input, {1, 1});
        EXPECT_TRUE(events.quitRequested());
    }
}

}  // namespace
}  // namespace engine
