// The keyboard moves the event system's selection and presses what it selected.
#include "UiFixture.h"

#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollSnap.h"

#include <string>
#include <vector>

namespace engine::test {
namespace {

using Navigation = Input::Navigation;

// A row of two buttons over a third one below them, and a wide backdrop that only catches presses.
class KeyboardFocus : public UiFixture {
protected:
    int clicksA = 0, clicksB = 0, clicksC = 0, clicksBackdrop = 0;

    void load(const std::function<void(Scene&, GameObject&)>& more = {}) {
        loadCanvas([this, more](Scene& s, GameObject& canvas) {
            GameObject& backdrop = button(s, canvas, "Backdrop", {270, 700}, {540, 200}, &clicksBackdrop);
            backdrop.requireComponent<Button>().navigable = false;
            button(s, canvas, "C", {270, 300}, {100, 60}, &clicksC);  // built first, read after A and B
            button(s, canvas, "B", {400, 100}, {100, 60}, &clicksB);
            button(s, canvas, "A", {100, 100}, {100, 60}, &clicksA);
            if (more) more(s, canvas);
        });
    }
    void key(Navigation to) { frame([to](Input& in) { in.pressNavigation(to); }); }
    void enter() { frame([](Input& in) { in.pressSubmit(); }); }
    std::string selected() const {
        const GameObject* o = events().currentSelectedGameObject.get();
        return o ? o->name() : "";
    }
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (const GameObject* o : events().focusOrder()) names.push_back(o->name());
        return names;
    }
};

TEST_F(KeyboardFocus, StepsInReadingOrderWrappingRoundAndSkipsBackdrops) {
    load();
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(events().focusVisible());
    const std::vector<std::pair<Navigation, std::string>> steps{
        {Navigation::Next, "A"},     {Navigation::Next, "B"}, {Navigation::Right, "C"},   {Navigation::Next, "A"},
        {Navigation::Previous, "C"}, {Navigation::Left, "B"}, {Navigation::Previous, "A"},
    };
    for (const auto& [to, expected] : steps) {
        key(to);
        EXPECT_EQ(selected(), expected);
        EXPECT_TRUE(events().focusVisible());
    }
}

TEST_F(KeyboardFocus, EnterClicksOnlyWhatTheKeyboardSelected) {
    load();
    enter();
    EXPECT_EQ(clicksA + clicksB + clicksC + clicksBackdrop, 0) << "nothing selected, nothing pressed";
    key(Navigation::Next);
    key(Navigation::Next);
    enter();
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(clicksA, 0);

    // A press with the pointer selects its own control and hides the ring; Enter then does nothing.
    tap({100, 100});
    EXPECT_EQ(clicksA, 1);
    EXPECT_FALSE(events().focusVisible());
    enter();
    EXPECT_EQ(clicksA, 1);
}

TEST_F(KeyboardFocus, KeysTypedWithinOneFrameAllCountInTheirOrder) {
    load();
    // A slow frame: Tab, Tab, Enter, Tab all came before it ran.
    frame([](Input& in) {
        in.pressNavigation(Navigation::Next);
        in.pressNavigation(Navigation::Next);
        in.pressSubmit();
        in.pressNavigation(Navigation::Next);
    });
    EXPECT_EQ(clicksB, 1) << "Enter pressed what the two Tabs reached";
    EXPECT_EQ(clicksA + clicksC, 0);
    EXPECT_EQ(selected(), "C");
}

TEST_F(KeyboardFocus, WhatAPressCouldNotReachIsSkipped) {
    load([](Scene& s, GameObject& canvas) {
        // A shut button, one under a group that takes no pointer, and one covered by a later button.
        GameObject& shut = element(s, canvas, "Shut", {270, 400}, {100, 60});
        shut.addComponent<Button>().interactable = false;
        GameObject& grouped = element(s, canvas, "Grouped", {270, 500}, {100, 60});
        grouped.addComponent<Button>();
        grouped.addComponent<CanvasGroup>().blocksRaycasts = false;
        element(s, canvas, "Covered", {100, 100}, {40, 40}).addComponent<Button>();
        element(s, canvas, "Cover", {100, 100}, {120, 80}).addComponent<Button>();
    });
    EXPECT_EQ(order(), (std::vector<std::string>{"Cover", "B", "C"}));

    // A selection that stops being reachable is not pressed.
    key(Navigation::Next);
    key(Navigation::Next);
    ASSERT_EQ(selected(), "B");
    scene().require("B").requireComponent<Button>().interactable = false;
    enter();
    EXPECT_EQ(clicksB, 0);
}

TEST_F(KeyboardFocus, LeftAndRightOnAButtonInACarouselTurnTheCarousel) {
    int clicks = 0;
    loadCanvas([&clicks](Scene& s, GameObject& canvas) {
        GameObject& strip = element(s, canvas, "Carousel", {270, 480}, {540, 400});
        strip.addComponent<ScrollSnap>();
        for (int i = 0; i < 3; ++i) {
            GameObject& panel = element(s, strip, "Panel " + std::to_string(i), {270, 200}, {540, 400});
            panel.requireComponent<RectTransform>().stretch();
            button(s, panel, "Button " + std::to_string(i), {270, 200}, {100, 60}, &clicks);
        }
    });
    auto& carousel = scene().require("Carousel").requireComponent<ScrollSnap>();
    key(Navigation::Next);
    ASSERT_EQ(selected(), "Button 0");
    key(Navigation::Right);
    EXPECT_EQ(carousel.targetPanel(), 1);
    EXPECT_EQ(selected(), "");
    frames(90);
    ASSERT_EQ(carousel.currentPanel(), 1);
    key(Navigation::Next);
    EXPECT_EQ(selected(), "Button 1") << "the buttons of the panel now shown";
    key(Navigation::Left);
    EXPECT_EQ(carousel.targetPanel(), 0);
}

}  // namespace
}  // namespace engine::test
