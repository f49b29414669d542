/*
 * Hands SDL events built by hand to WindowEvents and reads back what reached Input: presses,
 * pointer events, keys and focus. No window is opened; each call to handle is given the scale and
 * the drawable size it needs. A test calls beginFrame to start a frame, handles that frame's
 * events and then checks, because presses and keys count for one frame while a held pointer lasts
 * until it is lifted or cancelled. Warnings listens to the log, so that tests can also tell which
 * events are complained about and which pass quietly.
 */
#include "engine/app/WindowEvents.h"
#include "engine/input/Input.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>


namespace engine {
namespace {

// SDL_Event is a union, so only the member that belongs to the type is filled. The field which
// stays 0, which marks a real mouse and not one made from touch.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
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
// The modifiers stay zero, so a test that needs Shift sets them on the event it gets back.
SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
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
    events.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 200), input, {2.0f, 2.0f}, {1080, 1920});
    events.handle(mouse(SDL_MOUSEBUTTONUP, 100, 200), input, {2.0f, 2.0f}, {1080, 1920});
    EXPECT_TRUE(input.pointerDown());
    // Mouse places come in window units and are multiplied by the scale: (100, 200) times 2 is
    // (200, 400).
    EXPECT_EQ(input.pointerPosition(), glm::vec2(200, 400));
    input.beginFrame();
    EXPECT_FALSE(input.pointerDown()) << "a press counts in one frame only";
    // Other buttons are not the pointer.
    events.handle(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), input, {1, 1}, {540, 960});
    EXPECT_FALSE(input.pointerDown());
}

// A finger's x and y are fractions of the window from 0 to 1, unlike the mouse's, so they are
// turned into pixels by the drawable size and not by the scale.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// SDL gives mouse events it makes out of touches this special mouse id; it is the only thing that
// tells them from real ones.
SDL_Event fromTouch(SDL_Event e) {
    if (e.type == SDL_MOUSEMOTION) e.motion.which = SDL_TOUCH_MOUSEID;
    else e.button.which = SDL_TOUCH_MOUSEID;
    return e;
}

/// Input's log lines, taken while it lives.
struct Warnings {
    std::vector<std::string> lines;
    Warnings() {
        // The sink keeps a pointer to this object, so a Warnings must stay where it was made and
        // must not be copied.
        Log::setOutputSink([this](Log::Stream stream, const std::string& text) {
            if (stream == Log::Stream::err) lines.push_back(text);
        });
    }
    // Takes the sink away before the lines are destroyed; a later log line would otherwise be
    // written to a dead object.
    ~Warnings() { Log::setOutputSink({}); }
    bool any(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

using Action = Input::PointerAction;
// Leaves out the pointer's id, so that a test can compare a whole list of events by action, place
// and order.
struct Seen {
    Action action;
    glm::vec2 at;
    bool operator==(const Seen&) const = default;
};
std::vector<Seen> seen(const Input& input) {
    std::vector<Seen> out;
    for (const Input::PointerEvent& e : input.pointerEvents()) out.push_back({e.action, e.at});
    return out;
}

TEST(WindowEvents, EveryFingerIsAPointerOfItsOwnAndTouchMiceAreDropped) {
    WindowEvents::configureHints();
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0") << "the mouse must not also arrive as fingers";
    Input input;
    WindowEvents events;
    const glm::vec2 scale{2, 2}, size{1080, 1920};
    input.beginFrame();
    // Finger 0 lands on the left; SDL also makes a mouse press of it, marked as coming from touch.
    events.handle(finger(SDL_FINGERDOWN, 0, 0.25f, 0.5f), input, scale, size);
    // At scale 2 this is (270, 960), the very place of the finger, so if it were let through the
    // one tap would count as two presses.
    events.handle(fromTouch(mouse(SDL_MOUSEBUTTONDOWN, 135, 480)), input, scale, size);
    events.handle(fromTouch(mouse(SDL_MOUSEMOTION, 136, 480)), input, scale, size);
    EXPECT_EQ(seen(input), (std::vector<Seen>{{Action::Down, {270, 960}}})) << "one tap, one press";
    input.beginFrame();
    // While it is held, a second finger lands on the right: a press of its own, at its own place.
    events.handle(finger(SDL_FINGERDOWN, 1, 0.75f, 0.5f), input, scale, size);
    // The first finger is still held but adds no event to this frame: the list holds what
    // happened, not what is down.
    ASSERT_EQ(input.pointerEvents().size(), 1u);
    EXPECT_EQ(input.pointerEvents()[0].action, Action::Down);
    EXPECT_EQ(input.pointerEvents()[0].at, glm::vec2(810, 960));
    // The first finger has SDL id 0 but becomes pointer 1, since 0 belongs to the mouse; SDL's ids
    // cannot be used as pointer ids directly.
    const Input::PointerId left = 1, right = input.pointerEvents()[0].pointer;
    EXPECT_NE(right, Input::mouse);
    EXPECT_TRUE(input.held(left));
    EXPECT_TRUE(input.held(right));
    input.beginFrame();
    events.handle(finger(SDL_FINGERUP, 0, 0.25f, 0.5f), input, scale, size);
    // The mouse release made from the touch falls between the two lifts and must add no third
    // event.
    events.handle(fromTouch(mouse(SDL_MOUSEBUTTONUP, 135, 480)), input, scale, size);
    events.handle(finger(SDL_FINGERUP, 1, 0.75f, 0.5f), input, scale, size);
    EXPECT_EQ(seen(input), (std::vector<Seen>{{Action::Up, {270, 960}}, {Action::Up, {810, 960}}}));
    EXPECT_FALSE(input.pointerHeld());
    // The real mouse stays pointer 0 beside the fingers.
    input.beginFrame();
    events.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 20), input, scale, size);
    ASSERT_EQ(input.pointerEvents().size(), 1u);
    EXPECT_EQ(input.pointerEvents()[0].pointer, Input::mouse);
    EXPECT_EQ(input.pointerEvents()[0].at, glm::vec2(20, 40));
}

TEST(WindowEvents, TwoTapsOfOneSlowFrameAreTwoPressesInOrder) {
    Input input;
    WindowEvents events;
    const glm::vec2 scale{1, 1}, size{540, 960};
    input.beginFrame();
    // A right tap, then a left tap, all before the frame runs: the same finger id comes back.
    events.handle(finger(SDL_FINGERDOWN, 7, 0.9f, 0.5f), input, scale, size);
    // The lift has to free id 7 at once, within the frame, or the next landing would not be a new
    // press.
    events.handle(finger(SDL_FINGERUP, 7, 0.9f, 0.5f), input, scale, size);
    events.handle(finger(SDL_FINGERDOWN, 7, 0.1f, 0.5f), input, scale, size);
    events.handle(finger(SDL_FINGERUP, 7, 0.1f, 0.5f), input, scale, size);
    // Four events came in, but presses() gives the two landings alone: 0.9 and 0.1 of 540 are 486
    // and 54.
    const std::vector<Input::PointerEvent> presses = input.presses();
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].at, glm::vec2(486, 480));
    EXPECT_EQ(presses[1].at, glm::vec2(54, 480));
    EXPECT_FALSE(input.pointerHeld());
}

TEST(WindowEvents, BadTouchesAreIgnoredWithAWarningAndLeaveNothingHeld) {
    Warnings warnings;
    Input input;
    WindowEvents events;
    const glm::vec2 scale{1, 1}, size{540, 960};
    input.beginFrame();
    // A lift and a move of fingers that never went down.
    events.handle(finger(SDL_FINGERUP, 42, 0.5f, 0.5f), input, scale, size);
    events.handle(finger(SDL_FINGERMOTION, 43, 0.5f, 0.5f), input, scale, size);
    EXPECT_TRUE(input.pointerEvents().empty());
    EXPECT_TRUE(warnings.any("never went down")) << "a lift of an unknown finger is named in the log";
    // A touch at no place.
    events.handle(finger(SDL_FINGERDOWN, 44, std::nanf(""), 0.5f), input, scale, size);
    EXPECT_TRUE(input.pointerEvents().empty());
    EXPECT_TRUE(warnings.any("not a number"));
    // A flood of fingers: at most maxHeld are held, the rest said so.
    input.beginFrame();
    // A hundred thousand landings without a lift, far past the limit, test both the cap on held
    // fingers and the cap on log lines.
    for (SDL_FingerID id = 100; id < 100100; ++id) events.handle(finger(SDL_FINGERDOWN, id, 0.5f, 0.5f), input, scale, size);
    EXPECT_EQ(input.presses().size(), Input::maxHeld);
    EXPECT_TRUE(warnings.any("beyond the most held"));
    EXPECT_LT(warnings.lines.size(), 20u) << "a flood is told of in a few lines";
    input.beginFrame();
    // Every finger lifts, those turned away too, but only the ones that were held give an event.
    for (SDL_FingerID id = 100; id < 100100; ++id) events.handle(finger(SDL_FINGERUP, id, 0.5f, 0.5f), input, scale, size);
    EXPECT_EQ(input.pointerEvents().size(), Input::maxHeld);
    EXPECT_FALSE(input.pointerHeld()) << "no press is left stuck";
    // Afterwards a finger counts as ever.
    input.beginFrame();
    // Shows that the flood used up no places for good: a new finger is held again once the others
    // are gone.
    events.handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), input, scale, size);
    EXPECT_TRUE(input.pointerDown());
}

TEST(WindowEvents, LosingFocusLetsGoOfEveryFingerAndTheirLateLiftsAreQuiet) {
    Warnings warnings;
    Input input;
    WindowEvents events;
    const glm::vec2 scale{1, 1}, size{540, 960};
    input.beginFrame();
    events.handle(finger(SDL_FINGERDOWN, 1, 0.2f, 0.5f), input, scale, size);
    events.handle(finger(SDL_FINGERDOWN, 2, 0.8f, 0.5f), input, scale, size);
    events.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10), input, scale, size);
    // A new frame drops the three landings, so the list checked below holds only what the loss of
    // focus did.
    input.beginFrame();
    events.handle(window(SDL_WINDOWEVENT_FOCUS_LOST), input, scale, size);
    EXPECT_FALSE(input.pointerHeld());
    ASSERT_EQ(input.pointerEvents().size(), 3u);
    // Cancel and not Up, so a reader of the events can tell a press that was taken away from one
    // that was finished.
    for (const Input::PointerEvent& e : input.pointerEvents()) EXPECT_EQ(e.action, Action::Cancel);
    input.beginFrame();
    // Finger 1 did go down once, unlike finger 42 in the test above, so its late lift gives
    // neither an event nor a warning.
    events.handle(finger(SDL_FINGERUP, 1, 0.2f, 0.5f), input, scale, size);
    events.handle(mouse(SDL_MOUSEBUTTONUP, 10, 10), input, scale, size);
    EXPECT_TRUE(input.pointerEvents().empty());
    EXPECT_TRUE(warnings.lines.empty()) << "the lift of a finger the window let go of is no fault";
    // Finger 2 lands again without its lift ever coming: a press all the same.
    events.handle(finger(SDL_FINGERDOWN, 2, 0.8f, 0.5f), input, scale, size);
    EXPECT_TRUE(input.pointerDown());
}

TEST(WindowEvents, EscapeBackspaceAndAndroidBackAreTheBackKeyOnce) {
    WindowEvents events;
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        // A fresh Input for each key keeps one key's press from answering for the next.
        Input input;
        input.beginFrame();
        events.handle(key(sym), input, {1, 1}, {540, 960});
        EXPECT_TRUE(input.backPressed()) << sym;
        input.beginFrame();
        events.handle(key(sym, true), input, {1, 1}, {540, 960});
        EXPECT_FALSE(input.backPressed()) << "a held key repeats, but it is one press";
    }
    Input input;
    input.beginFrame();
    events.handle(key(SDLK_a), input, {1, 1}, {540, 960});
    EXPECT_FALSE(input.backPressed());
}

// Each key is sent twice: first as a new press, which must give the navigation or submit of its
// row, then as a repeat in the next frame, which must not count as a key press. The letter a
// stands for keys with no part in the focus: it still counts as a key press but moves and submits
// nothing.
TEST(WindowEvents, TabTheArrowsEnterAndSpaceWorkTheInterfaceFocus) {
    using Navigation = Input::Navigation;
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        Navigation navigation;
        bool submit;
    };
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
        // Tab needs this: with Shift held it goes to the previous element instead of the next.
        e.key.keysym.mod = c.mod;
        events.handle(e, input, {1, 1}, {540, 960});
        EXPECT_EQ(input.navigation(), c.navigation) << c.sym;
        EXPECT_EQ(input.submitPressed(), c.submit) << c.sym;
        EXPECT_TRUE(input.keyPressed()) << c.sym;
        EXPECT_FALSE(input.backPressed()) << c.sym;
        input.beginFrame();
        EXPECT_FALSE(input.keyPressed()) << "a key counts in one frame only";
        events.handle(key(c.sym, true), input, {1, 1}, {540, 960});
        EXPECT_FALSE(input.keyPressed()) << "a held key repeats, but it is one press";
    }
}

TEST(WindowEvents, LosingFocusLetsGoOfThePointerSoTheNextPressCounts) {
    Input input;
    WindowEvents events;
    input.beginFrame();
    events.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10), input, {1, 1}, {540, 960});
    input.beginFrame();
    // The button's release never arrives in this test, so only the loss of focus can end the
    // press; the second button-down then counts as a new one.
    events.handle(window(SDL_WINDOWEVENT_FOCUS_LOST), input, {1, 1}, {540, 960});
    EXPECT_TRUE(input.focusLost());
    EXPECT_FALSE(input.pointerHeld());
    input.beginFrame();
    events.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10), input, {1, 1}, {540, 960});
    EXPECT_TRUE(input.pointerDown());
}

TEST(WindowEvents, ClosingTheWindowAsksToQuit) {
    for (Uint32 type : {Uint32(SDL_QUIT), Uint32(SDL_WINDOWEVENT)}) {
        // Made anew for each way of closing, since the check before the event needs a WindowEvents
        // that has not yet been asked to quit.
        Input input;
        WindowEvents events;
        EXPECT_FALSE(events.quitRequested());
        SDL_Event e = type == SDL_QUIT ? SDL_Event{} : window(SDL_WINDOWEVENT_CLOSE);
        if (type == SDL_QUIT) e.type = SDL_QUIT;
        events.handle(e, input, {1, 1}, {540, 960});
        EXPECT_TRUE(events.quitRequested());
    }
}

}  // namespace
}  // namespace engine
