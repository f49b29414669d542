/*
 * Pointer events are fed through simulated frames, and the tests check which control gets the
 * press, when a click or a hold runs, and what ends up selected. A press picks the topmost control
 * under it and selects it; the click comes only if the same pointer is released over that control
 * while it still takes input. The fixture's press and release each run a frame, so events that
 * must share one are queued together through frame. Click counters and the event system's
 * selection are the evidence.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// Two buttons side by side: A centred at (100, 100), B at (300, 100), 100x60 each.
class EventSystemTest : public UiFixture {
protected:
    int clicksA = 0, clicksB = 0;
    // A spans x 50 to 150 and B 250 to 350, both y 70 to 130, so nowhere is clear of both.
    glm::vec2 onA{100, 100}, onB{300, 100}, nowhere{200, 500};

    // more runs after both buttons are made, so what it adds to the canvas is drawn over them.
    void loadTwoButtons(const std::function<void(Scene&, GameObject&)>& more = {}) {
        loadCanvas([this, more](Scene& s, GameObject& canvas) {
            button(s, canvas, "A", onA, {100, 60}, &clicksA);
            button(s, canvas, "B", onB, {100, 60}, &clicksB);
            if (more) more(s, canvas);
        });
    }
    // The component is dereferenced unchecked, so name must be that of an object with a Button.
    Button& buttonOf(const char* name) const { return *scene().require(name).getComponent<Button>(); }
};

TEST_F(EventSystemTest, AClickFiresOnTheReleaseAndThePressedLookLastsWhileHeld) {
    loadTwoButtons();
    press(onA);
    EXPECT_EQ(clicksA, 0);
    EXPECT_TRUE(buttonOf("A").pressed);
    move(onA + glm::vec2(5, 5));
    EXPECT_TRUE(buttonOf("A").pressed);
    release(onA + glm::vec2(5, 5));
    EXPECT_EQ(clicksA, 1);
    EXPECT_FALSE(buttonOf("A").pressed);
    // More frames with no input must not repeat the click.
    frames(3);
    EXPECT_EQ(clicksA, 1);
}

TEST_F(EventSystemTest, AReleaseOverAnotherButtonOrNothingClicksNothing) {
    loadTwoButtons();
    // Two ways to lose the click: the release lands on B, then on no control at all.
    press(onA);
    move(onB);
    release(onB);
    press(onA);
    release(nowhere);
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 0);
    EXPECT_FALSE(buttonOf("A").pressed);

    // Leaving the button and coming back before the release still clicks it.
    press(onA);
    move(nowhere);
    release(onA);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
}

TEST_F(EventSystemTest, APressAndReleaseWithinOneFrameClicks) {
    loadTwoButtons();
    // Both events are queued before the frame runs, so the pointer is already up when it starts;
    // looking only at the final state would miss the click.
    frame([this](Input& in) {
        in.press(onB);
        in.release(onB);
    });
    EXPECT_EQ(clicksB, 1);
}

// A press held still on a button that takes holds runs the hold once and clicks
// nothing; a shorter press, or a button without a hold binding, clicks as ever.
TEST_F(EventSystemTest, APressHeldPastTheHoldTimeRunsTheHoldInsteadOfTheClick) {
    loadTwoButtons();
    int holds = 0;
    buttonOf("A").onHold = [&] { ++holds; };
    // At 60 frames a second the hold falls due after about 30 frames, between the 20 and the 40
    // tested here.
    buttonOf("A").holdSeconds = 0.5;

    press(onA);
    frames(20);  // a third of a second
    EXPECT_EQ(holds, 0);
    release(onA);
    EXPECT_EQ(clicksA, 1) << "a press shorter than the hold is a click";

    press(onA);
    frames(40);
    EXPECT_EQ(holds, 1);
    EXPECT_FALSE(buttonOf("A").pressed) << "the hold lets go of the press";
    // The pointer is still down, 100 frames in all, and the hold must not start over.
    frames(60);
    EXPECT_EQ(holds, 1) << "once per press";
    release(onA);
    EXPECT_EQ(clicksA, 1) << "the release after a hold clicks nothing";

    // B has no hold: held as long, it still clicks on the release.
    press(onB);
    frames(60);
    release(onB);
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(holds, 1);
}

struct ShutOffCase {
    const char* what;
    std::function<void(GameObject& button)> shutOff;
};

// Keeps the two-button fixture and adds GetParam, so the one test below runs once for each case.
class ShutOffButtonTest : public EventSystemTest, public ::testing::WithParamInterface<ShutOffCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ShutOffButtonTest,
    ::testing::Values(
        ShutOffCase{"not interactable", [](GameObject& b) { b.getComponent<Button>()->interactable = false; }},
        ShutOffCase{"group not interactable", [](GameObject& b) { b.addComponent<CanvasGroup>().interactable = false; }},
        ShutOffCase{"group takes no pointer", [](GameObject& b) { b.addComponent<CanvasGroup>().blocksRaycasts = false; }},
        ShutOffCase{"parent group not interactable",
                    [](GameObject& b) { b.parent()->addComponent<CanvasGroup>().interactable = false; }},
        ShutOffCase{"inactive", [](GameObject& b) { b.setActive(false); }},
        ShutOffCase{"parent inactive", [](GameObject& b) { b.parent()->setActive(false); }}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, and the
        // names must differ from each other.
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_P(ShutOffButtonTest, AShutOffButtonGetsNoPressNoClickAndNoSelection) {
    loadCanvas([this](Scene& s, GameObject& canvas) {
        // The panel holds A alone, so shutting the parent leaves B working. Stretched over the
        // canvas, it keeps A at the same place on the screen.
        GameObject& panel = s.createObject("Panel", &canvas);
        panel.addComponent<RectTransform>().stretch();
        button(s, panel, "A", onA, {100, 60}, &clicksA);
        button(s, canvas, "B", onB, {100, 60}, &clicksB);
    });
    // B is selected first, so that the null selection at the end shows the press on A was treated
    // as a press on nothing.
    tap(onB);
    ASSERT_EQ(events().currentSelectedGameObject.get(), &scene().require("B"));

    GetParam().shutOff(*scene().findPath("Canvas/Panel/A"));
    press(onA);
    EXPECT_FALSE(scene().findPath("Canvas/Panel/A")->getComponent<Button>()->pressed);
    EXPECT_EQ(events().hitTest(onA), nullptr);
    release(onA);
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(events().currentSelectedGameObject.get(), nullptr);
}

TEST_F(EventSystemTest, ButtonThatStopsTakingThePointerWhileHeldIsNotClicked) {
    loadTwoButtons();
    press(onA);
    // The change comes between press and release, so the release must check the button again.
    buttonOf("A").interactable = false;
    release(onA);
    EXPECT_EQ(clicksA, 0);
}

TEST_F(EventSystemTest, TheTopmostControlUnderThePressWins) {
    // under is shared by the buttons that should lose, so one check for zero covers them all.
    int under = 0, over = 0, child = 0, front = 0;
    loadCanvas([&](Scene& s, GameObject& canvas) {
        // Later siblings are drawn over earlier ones.
        button(s, canvas, "Under", {100, 100}, {100, 100}, &under);
        // Over spans x 70 to 170 and Under 50 to 150: at 110 they overlap, at 55 only Under is
        // there.
        button(s, canvas, "Over", {120, 100}, {100, 100}, &over);
        // A child is drawn over its parent.
        GameObject& parent = button(s, canvas, "Parent", {300, 300}, {200, 200}, &under);
        // The parent's corner is (200, 200), so the child is centred at (300, 300) on the screen,
        // and (220, 220) is on the parent only.
        button(s, parent, "Child", {100, 100}, {50, 50}, &child);
        // A canvas with a higher sorting order is drawn over one made later.
        GameObject& later = s.createObject("Later");
        later.addComponent<Canvas>().sortingOrder = -1;
        button(s, later, "Back", {400, 700}, {100, 100}, &under);
    });
    GameObject& frontCanvas = scene().require("Canvas");
    button(scene(), frontCanvas, "Front", {400, 700}, {100, 100}, &front);

    EXPECT_EQ(events().hitTest({110, 100}), &scene().require("Over"));
    EXPECT_EQ(events().hitTest({55, 100}), &scene().require("Under"));
    EXPECT_EQ(events().hitTest({300, 300}), &scene().require("Child"));
    EXPECT_EQ(events().hitTest({220, 220}), &scene().require("Parent"));
    EXPECT_EQ(events().hitTest({400, 700}), &scene().require("Front"));

    tap({110, 100});
    tap({300, 300});
    tap({400, 700});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(child, 1);
    EXPECT_EQ(front, 1);
    EXPECT_EQ(under, 0);

    // A topmost control that takes no pointer lets the press through to the one below.
    scene().require("Over").addComponent<CanvasGroup>().blocksRaycasts = false;
    tap({110, 100});
    EXPECT_EQ(under, 1);
}

TEST_F(EventSystemTest, OnlyControlsUnderACanvasRootTakeThePointer) {
    int inWorld = 0, onPanel = 0;
    loadCanvas([&](Scene& s, GameObject& canvas) {
        // Buttons in the world, drawn over the canvas's own: the world is not interface.
        GameObject& world = s.createObject("World");
        // World has no Canvas, so this button must take nothing although it covers the same spot
        // as Panel.
        button(s, world, "Stray", {200, 200}, {100, 100}, &inWorld);
        button(s, canvas, "Panel", {200, 200}, {100, 100}, &onPanel);
        s.createObject("Block").addComponent<Button>();  // a root without a rectangle covers the screen
    });
    EXPECT_EQ(events().hitTest({200, 200}), &scene().require("Panel"));
    tap({200, 200});
    EXPECT_EQ(onPanel, 1);
    EXPECT_EQ(inWorld, 0);
}

TEST_F(EventSystemTest, APressOnAControlSelectsItAndAPressElsewhereClearsTheSelection) {
    // The picture is centred on the point nowhere, so the last press does land on an object, only
    // not on a control.
    loadTwoButtons([](Scene& s, GameObject& canvas) { element(s, canvas, "Picture", {200, 500}, {300, 300}); });
    press(onA);
    EXPECT_EQ(events().currentSelectedGameObject.get(), &scene().require("A"));
    release(onA);
    EXPECT_EQ(events().currentSelectedGameObject.get(), &scene().require("A"));
    tap(onB);
    EXPECT_EQ(events().currentSelectedGameObject.get(), &scene().require("B"));
    // Pictures are not controls: a press on one is a press on nothing.
    press(nowhere);
    EXPECT_EQ(events().currentSelectedGameObject.get(), nullptr);
}

class Watcher : public Behaviour {
public:
    // Not owned: it has to be set before the first update and outlive the last one.
    std::vector<std::string>* seen = nullptr;
    void update() override {
        GameObject* selected = gameObject().scene().findComponent<EventSystem>()->currentSelectedGameObject.get();
        seen->push_back(selected ? selected->name() : "none");
    }
};

TEST_F(EventSystemTest, BehavioursSeeTheSelectionOfTheirOwnFramesPress) {
    std::vector<std::string> seen;
    loadTwoButtons([&seen](Scene& s, GameObject&) { s.createObject("Watcher").addComponent<Watcher>().seen = &seen; });
    press(onA);
    release(onA);
    press(nowhere);
    // Three calls run three frames and give three entries. Had update run before the press was
    // handled, the first would be "none".
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "A", "none"}));
}

TEST_F(EventSystemTest, AThrowingBindingIsReportedAndTheOthersAndTheFrameLoopGoOn) {
    std::vector<std::string> errors;
    Log::setQuiet(true);
    // The observer is set for the whole process and captures a local, so it must be taken off
    // before errors goes out of scope.
    Log::setErrorObserver([&errors](const std::string& e) { errors.push_back(e); });
    int after = 0;
    loadTwoButtons();
    Button& a = buttonOf("A");
    // Put first, so that the counting binding comes after the throw and proves it still runs.
    a.onClick.insert(a.onClick.begin(), [] { throw std::runtime_error("no such level"); });
    a.bind([&after] { ++after; });
    tap(onA);
    // Both settings are restored before the ASSERT below, which could leave the test early.
    Log::setErrorObserver({});
    Log::setQuiet(false);

    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(after, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no such level"), std::string::npos);
    EXPECT_NE(errors[0].find("\"A\""), std::string::npos);
}

TEST_F(EventSystemTest, LosingTheFocusDropsThePress) {
    loadTwoButtons();
    press(onA);
    frame([](Input& in) { in.loseFocus(); });
    EXPECT_FALSE(buttonOf("A").pressed);
    release(onA);
    EXPECT_EQ(clicksA, 0);
}


TEST_F(EventSystemTest, EveryPressOfAFrameGoesToTheControlUnderItInOrder) {
    loadTwoButtons();
    // Two fingers tap both buttons within one slow frame.
    frame([this](Input& in) {
        in.press(onB, 1);
        in.release(onB, 1);
        in.press(onA, 2);
        in.release(onA, 2);
        // The last press of the frame lands on nothing, so the final selection is null although
        // both buttons were clicked.
        in.press(nowhere, 3);
    });
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 1);
    // Each routed press keeps the selection as that press left it, which the single current
    // selection cannot show.
    const std::vector<EventSystem::RoutedPress> routed = events().routedPresses(Input::current());
    ASSERT_EQ(routed.size(), 3u);
    EXPECT_EQ(routed[0].selected.get(), &scene().require("B"));
    EXPECT_EQ(routed[1].selected.get(), &scene().require("A"));
    EXPECT_EQ(routed[2].selected.get(), nullptr) << "a press on nothing clears the selection it leaves";
    EXPECT_EQ(routed[2].at, nowhere);
    EXPECT_EQ(events().currentSelectedGameObject.get(), nullptr);
    release(nowhere);  // pointer 0 was never down: nothing happens
    // Pointer 3 pressed nothing, so its lift adds no click to the two already counted.
    frame([this](Input& in) { in.release(nowhere, 3); });
    EXPECT_EQ(clicksA + clicksB, 2);
}

TEST_F(EventSystemTest, APressOfASecondPointerWhileTheFirstIsHeldTakesOverAndTheFirstClicksNothing) {
    loadTwoButtons();
    frame([this](Input& in) { in.press(onA, 1); });
    EXPECT_TRUE(buttonOf("A").pressed);
    // Only one press is held at a time: the second pointer's press replaces A's, pressed look and
    // selection included.
    frame([this](Input& in) { in.press(onB, 2); });
    EXPECT_FALSE(buttonOf("A").pressed);
    EXPECT_TRUE(buttonOf("B").pressed);
    EXPECT_EQ(events().currentSelectedGameObject.get(), &scene().require("B"));
    frame([this](Input& in) { in.release(onA, 1); });  // the first finger lifts over its own button
    EXPECT_EQ(clicksA, 0);
    EXPECT_TRUE(buttonOf("B").pressed) << "another finger's lift leaves this press alone";
    frame([this](Input& in) { in.release(onB, 2); });
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(clicksA, 0);
}

}  // namespace
}  // namespace engine::test
