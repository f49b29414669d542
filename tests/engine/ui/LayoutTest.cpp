/*
 * Checks the pixel rectangles that an authored canvas tree resolves to, with y growing downwards.
 * A test builds its tree through loadCanvas in reference units, then finds objects by name and
 * compares their rectangles with values worked out by hand. SetUp has already started a 540x960
 * engine, where one unit is one pixel; other sizes come from starting the engine again or from
 * Screen::setSize on the loaded scene. No frame is run in between.
 */
#include "UiFixture.h"

#include "engine/core/Screen.h"

namespace engine::test {
namespace {

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

struct ScreenCase {
    int width, height;
    // The smaller of width/540 and height/960: 1280x720 gives min(2.37, 0.75) = 0.75, so the
    // 540x960 frame is 405 px wide and starts at (1280 - 405) / 2 = 437.5.
    float scale;
    float offsetX, offsetY;  // where a reference-sized, centred frame starts (letterbox)
};

// Serves TEST_P and TEST_F alike; the plain tests carry no parameter, so they must not call
// GetParam.
class LayoutTest : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

// The same authored layout at a phone's own size, a larger 9:16 size, a landscape
// window and a wide portrait phone.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(ScreenCase{540, 960, 1.0f, 0, 0}, ScreenCase{1080, 1920, 2.0f, 0, 0},
                                           ScreenCase{1280, 720, 0.75f, 437.5f, 0},
                                           ScreenCase{720, 1600, 4.0f / 3.0f, 0, 160}));

TEST_P(LayoutTest, AnchorsStretchWithTheScreenAndOffsetsScaleWithTheCanvas) {
    const ScreenCase c = GetParam();
    startEngine(c.width, c.height);
    GameObject& canvasObject = loadCanvas([](Scene& s, GameObject& canvas) {
        // A full-screen backdrop.
        s.createObject("Full", &canvas).addComponent<RectTransform>().stretch();
        // A 200x100 box whose centre is 30 px right and 40 px down from the screen's centre.
        auto& box = s.createObject("Box", &canvas).addComponent<RectTransform>();
        box.anchoredPosition = {30, 40};
        box.sizeDelta = {200, 100};
        // A bar across the bottom, 80 px high, inset 10 px each side.
        auto& bar = s.createObject("Bar", &canvas).addComponent<RectTransform>();
        // The anchors span the parent's width along its bottom edge and sizeDelta is added to that
        // span, so -20 narrows the bar; the pivot splits the loss evenly and stands the bar on the
        // edge.
        bar.anchorMin = {0, 1};
        bar.anchorMax = {1, 1};
        bar.pivot = {0.5f, 1};
        bar.sizeDelta = {-20, 80};
        // Inside the bar, a 50x50 square pinned by its top-left corner 5 px into the bar.
        auto& icon = s.createObject("Icon", &bar.gameObject()).addComponent<RectTransform>();
        icon.anchorMin = icon.anchorMax = {0, 0};
        icon.pivot = {0, 0};
        icon.anchoredPosition = {5, 5};
        icon.sizeDelta = {50, 50};
        // A 9:16 frame of the reference size, centred: it letterboxes on other aspects.
        auto& frame = s.createObject("Frame", &canvas).addComponent<RectTransform>();
        frame.sizeDelta = {540, 960};
    });
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height), k = c.scale;
    EXPECT_FLOAT_EQ(canvasObject.getComponent<Canvas>()->scaleFactor(), k);

    auto rect = [&](const char* name) { return scene().require(name).getComponent<RectTransform>()->screenRect(); };
    expectRect(rect("Canvas"), {0, 0, w, h});
    expectRect(rect("Full"), {0, 0, w, h});
    expectRect(rect("Box"), {w / 2 + 30 * k - 100 * k, h / 2 + 40 * k - 50 * k, 200 * k, 100 * k});
    expectRect(rect("Bar"), {10 * k, h - 80 * k, w - 20 * k, 80 * k});
    // At 1280x720 the bar's corner is (7.5, 660), and 5 * 0.75 further in each way gives (11.25,
    // 663.75).
    expectRect(rect("Icon"), {15 * k, h - 75 * k, 50 * k, 50 * k});
    expectRect(rect("Frame"), {c.offsetX, c.offsetY, 540 * k, 960 * k});
}

TEST_F(LayoutTest, AnObjectWithoutARectTransformTakesItsParentsRectangle) {
    loadCanvas([](Scene& s, GameObject& canvas) {
        GameObject& box = element(s, canvas, "Box", {100, 200}, {80, 60});
        GameObject& holder = s.createObject("Holder", &box);
        element(s, holder, "Inner", {10, 10}, {20, 20});
    });
    // Box starts at (100 - 40, 200 - 30) = (60, 170). Inner's centre (10, 10) counts from that
    // same corner, so Inner starts there too.
    expectRect(RectTransform::rectOf(scene().require("Holder")), {60, 170, 80, 60});
    expectRect(scene().require("Inner").getComponent<RectTransform>()->screenRect(), {60, 170, 20, 20});
}

TEST_F(LayoutTest, TheLayoutFollowsAScreenResizeWithoutRebuilding) {
    loadCanvas([](Scene& s, GameObject& canvas) { element(s, canvas, "Box", {270, 480}, {100, 100}); });
    const RectTransform& box = *scene().require("Box").getComponent<RectTransform>();
    expectRect(box.screenRect(), {220, 430, 100, 100});
    // The reference to the box stays in use across the resize: the same component must answer with
    // the new scale of 2.
    Screen::setSize(1080, 1920);
    expectRect(box.screenRect(), {440, 860, 200, 200});
}

TEST_F(LayoutTest, AWidePageTakesOverWhileTheScreenIsWideAndGivesBackWhenItTurns) {
    GameObject& canvasObject = loadCanvas([](Scene& s, GameObject& canvas) { element(s, canvas, "Box", {100, 100}, {100, 100}); });
    auto& canvas = *canvasObject.getComponent<Canvas>();
    canvas.wideReferenceSize = {540, 720};
    const RectTransform& box = *scene().require("Box").getComponent<RectTransform>();
    struct Turn {
        // 960x540 against the wide reference gives min(960/540, 540/720) = 0.75, where the tall
        // one would give 0.5625. The square 720x720 counts as wide too: 1.0 instead of 0.75.
        int width, height;
        float scale;
    } turns[] = {{540, 960, 1.0f}, {960, 540, 0.75f}, {720, 720, 1.0f}, {1080, 1920, 2.0f}};
    for (const Turn& t : turns) {
        Screen::setSize(t.width, t.height);
        EXPECT_FLOAT_EQ(canvas.scaleFactor(), t.scale) << t.width << "x" << t.height;
        EXPECT_NEAR(box.screenRect().width, 100 * t.scale, 1e-3) << t.width << "x" << t.height;
    }
}

TEST_F(LayoutTest, ADegenerateReferenceSizeScalesByOne) {
    GameObject& canvas = loadCanvas();
    canvas.getComponent<Canvas>()->referenceSize = {0, 960};
    EXPECT_FLOAT_EQ(canvas.getComponent<Canvas>()->scaleFactor(), 1.0f);
}

}  // namespace
}  // namespace engine::test
