// The pointers as a frame sees them: each press its own, in order, at its own place.
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using Action = Input::PointerAction;

// Collects what is logged to the error stream for as long as it lives, and keeps it from the usual
// output. The sink captures this object's address, so the object must stay where it was built; the
// destructor takes the sink away again.
struct Warnings {
    std::vector<std::string> lines;
    Warnings() {
        Log::setOutputSink([this](Log::Stream stream, const std::string& text) {
            if (stream == Log::Stream::err) lines.push_back(text);
        });
    }
    ~Warnings() { Log::setOutputSink({}); }
};

// Strips the events down to their actions, in order, so a frame's sequence compares as one vector.
std::vector<Action> actions(const Input& input) {
    std::vector<Action> out;
    for (const Input::PointerEvent& e : input.pointerEvents()) out.push_back(e.action);
    return out;
}

TEST(Input, TwoPressesOfOneFrameAreTwoPressesEachAtItsPlace) {
    Input input;
    input.beginFrame();
    // Two taps of one finger and a press of the mouse, all before the frame runs.
    input.press({400, 500}, 3);
    // The lift has to come between the presses: without it the second press of pointer 3 would
    // count as a move.
    input.release({400, 500}, 3);
    input.press({100, 500}, 3);
    input.release({100, 500}, 3);
    input.press({250, 10}, Input::mouse);
    const std::vector<Input::PointerEvent> presses = input.presses();
    ASSERT_EQ(presses.size(), 3u);
    EXPECT_EQ(presses[0].at, glm::vec2(400, 500));
    EXPECT_EQ(presses[1].at, glm::vec2(100, 500));
    EXPECT_EQ(presses[2].at, glm::vec2(250, 10));
    EXPECT_EQ(presses[2].pointer, Input::mouse);
    EXPECT_EQ(actions(input), (std::vector<Action>{Action::Down, Action::Up, Action::Down, Action::Up, Action::Down}));
    // The frame-wide questions cover all pointers, while held asks about one. Pointer 3 was
    // pressed twice this frame but ended up lifted; the mouse is still down.
    EXPECT_TRUE(input.pointerDown());
    EXPECT_TRUE(input.held(Input::mouse));
    EXPECT_FALSE(input.held(3));
    input.beginFrame();
    EXPECT_TRUE(input.presses().empty()) << "a press counts in its own frame only";
    // beginFrame drops the events but not the pointers that are down, so the mouse is still held
    // in a frame with no input.
    EXPECT_TRUE(input.pointerHeld());
}

TEST(Input, ASecondPointerGoingDownWhileTheFirstIsHeldIsAPressOfItsOwn) {
    Input input;
    input.beginFrame();
    input.press({100, 500}, 1);
    input.beginFrame();
    input.press({101, 500}, 1);  // a pointer already down only moves
    input.press({400, 500}, 2);
    ASSERT_EQ(input.presses().size(), 1u);
    EXPECT_EQ(input.presses()[0].pointer, 2);
    EXPECT_EQ(input.presses()[0].at, glm::vec2(400, 500));
    EXPECT_EQ(actions(input), (std::vector<Action>{Action::Move, Action::Down}));
    input.beginFrame();
    input.release({101, 500}, 1);
    // True as soon as one pointer lifts, even while another stays down.
    EXPECT_TRUE(input.pointerUp());
    EXPECT_TRUE(input.held(2)) << "one finger's lift leaves the other down";
    EXPECT_FALSE(input.held(1));
}

// The ignored release must leave no event behind, and its one warning must name the pointer, so
// that the cause can be found in a log.
TEST(Input, AReleaseWithoutAPressIsIgnoredWithAWarning) {
    Warnings warnings;
    Input input;
    input.beginFrame();
    input.release({5, 5}, 9);
    EXPECT_TRUE(input.pointerEvents().empty());
    EXPECT_FALSE(input.pointerUp());
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("not down"), std::string::npos) << warnings.lines[0];
    EXPECT_NE(warnings.lines[0].find("pointer 9"), std::string::npos) << warnings.lines[0];
}

TEST(Input, AFloodOfPointersStaysBoundedSaysSoAndLeavesNothingStuck) {
    Warnings warnings;
    Input input;
    input.beginFrame();
    for (Input::PointerId id = 1; id <= 100000; ++id) input.press({float(id % 500), 5}, id);
    // Past maxHeld pointers down at once, further presses are dropped and give no event.
    EXPECT_EQ(input.presses().size(), Input::maxHeld);
    EXPECT_LT(warnings.lines.size(), 10u) << "a flood is told of in a few lines, each counting";
    input.beginFrame();
    // Releases every id, also those whose press was dropped. Only the pointers really held give an
    // event, so the count is maxHeld again and none stays down.
    for (Input::PointerId id = 1; id <= 100000; ++id) input.release({0, 0}, id);
    EXPECT_EQ(input.pointerEvents().size(), Input::maxHeld);
    EXPECT_FALSE(input.pointerHeld());
    input.beginFrame();
    // One finger tapping without end in a frame: the presses stop at the frame's bound.
    for (int i = 0; i < 100000; ++i) {
        // Each round is a press and a release of one pointer, so here the bound on a frame's
        // events is what stops the flood, not the one on held pointers.
        input.press({1, 1}, 200000);
        input.release({1, 1}, 200000);
    }
    // One event over the bound is allowed, which leaves room for the lift of a press that took the
    // last place; otherwise that pointer would stay held.
    EXPECT_LE(input.pointerEvents().size(), Input::maxEventsPerFrame + 1);
    // About half of the events kept are presses, since each tap makes two events.
    EXPECT_GE(input.presses().size(), Input::maxEventsPerFrame / 2);
    EXPECT_FALSE(input.pointerHeld());
    // Counts the warnings of all the floods so far, as the same collector has been running since
    // the start.
    EXPECT_LT(warnings.lines.size(), 30u);
    // Many moves of one pointer in a row are one move.
    input.beginFrame();
    input.press({0, 0}, 7);
    for (int i = 1; i <= 1000; ++i) input.move({float(i), 0}, 7);
    EXPECT_EQ(actions(input), (std::vector<Action>{Action::Down, Action::Move}));
    // Moves that follow each other are merged into the last one, which keeps the newest place.
    EXPECT_EQ(input.pointerEvents().back().at, glm::vec2(1000, 0));
}

TEST(Input, CancellingLetsGoOfEveryPointerAsNoClick) {
    Input input;
    input.beginFrame();
    input.press({1, 1}, Input::mouse);
    input.press({2, 2}, 4);
    input.beginFrame();
    input.cancelAll();
    // A cancel has an action of its own rather than Up, so a reader can let go without taking it
    // for a click. pointerUp and pointerHeld still treat the pointers as lifted.
    EXPECT_EQ(actions(input), (std::vector<Action>{Action::Cancel, Action::Cancel}));
    EXPECT_TRUE(input.pointerUp());
    EXPECT_FALSE(input.pointerHeld());
    input.beginFrame();
    // Pointer 4 was down before the cancel. Had it been left down, this press would come out as a
    // move and pointerDown would be false.
    input.press({3, 3}, 4);
    EXPECT_TRUE(input.pointerDown()) << "the next press counts";
}

TEST(Input, TouchIsInUseAfterAFingersPressAndNotAfterTheMouseOrAFocusKey) {
    struct Case {
        const char* what;
        // What the device is taken for before any input; the first two cases show it decides the
        // answer until something is pressed.
        bool handheld;
        std::function<void(Input&)> feed;
        bool touch;
    };
    const Case cases[] = {
        {"nothing yet, a desktop", false, [](Input&) {}, false},
        {"nothing yet, a phone", true, [](Input&) {}, true},
        {"a finger on a desktop's touch screen", false, [](Input& i) { i.press({10, 10}, 2); }, true},
        {"the mouse on a phone", true, [](Input& i) { i.press({10, 10}, Input::mouse); }, false},
        {"a finger, then the mouse", false,
         [](Input& i) {
             i.press({10, 10}, 2);
             i.release({10, 10}, 2);
             i.press({20, 20}, Input::mouse);
         },
         false},
        {"the mouse, then a finger", false,
         [](Input& i) {
             i.press({20, 20}, Input::mouse);
             i.press({10, 10}, 4);
         },
         true},
        {"a finger, then Tab", true,
         [](Input& i) {
             i.press({10, 10}, 2);
             i.pressNavigation(Input::Navigation::Next);
         },
         false},
        {"Enter on a phone", true, [](Input& i) { i.pressSubmit(); }, false},
        {"a finger's move or lift is not a press", false,
         [](Input& i) {
             i.move({10, 10}, Input::mouse);
             i.release({10, 10}, 3);
         },
         false},
    };
    for (const Case& c : cases) {
        Screen::setHandheld(c.handheld);
        // Keeps the warning about a release without a press, which the last case causes, out of
        // the test's output.
        Warnings quiet;
        Input input;
        input.beginFrame();
        c.feed(input);
        input.beginFrame();  // it lasts past the frame of the press
        EXPECT_EQ(input.touchInUse(), c.touch) << c.what;
    }
    // The flag is static, so it is put back for the tests that run after this one.
    Screen::setHandheld(false);
}

}  // namespace
}  // namespace engine
