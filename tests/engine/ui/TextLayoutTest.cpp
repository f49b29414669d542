// How large text is drawn on each screen shape, and how it keeps to its box.
#include "UiFixture.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine::test {
namespace {

class TextLayoutTest : public UiFixture {};

TEST_F(TextLayoutTest, TextScalesFromTheShorterSideWhereTheLayoutIsScaledByTheHeight) {
    struct Case {
        int width, height;
        float layout, text;
    };
    const Case cases[] = {
        {540, 960, 1.0f, 1.0f},           // the reference shape: both alike
        {1080, 2340, 2.0f, 2.0f},         // a tall phone: scaled by its width, as the layout is
        {400, 400, 400.0f / 960.0f, 400.0f / 540.0f},
        {960, 540, 540.0f / 960.0f, 1.0f},
    };
    for (const Case& c : cases) {
        startEngine(c.width, c.height);
        Canvas canvas;
        EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.layout) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(canvas.textScaleFactor(), c.text) << c.width << "x" << c.height;
    }
}

TEST_F(TextLayoutTest, TextKeepsToItsBoxShrinkingEvenlyAndSitsByItsAlignment) {
    Text text;
    const Rect box{100, 200, 200, 40};
    struct Case {
        TextAlign align;
        glm::vec2 rendered;
        Rect placed;
    };
    const Case cases[] = {
        {TextAlign::Center, {100, 20}, {150, 210, 100, 20}},  // fits: as rendered, centred
        {TextAlign::Left, {100, 20}, {100, 210, 100, 20}},
        {TextAlign::Right, {100, 20}, {200, 210, 100, 20}},
        {TextAlign::Center, {400, 20}, {100, 215, 200, 10}},  // too wide: half the size
        {TextAlign::Center, {100, 80}, {175, 200, 50, 40}},   // too tall: half the size
        {TextAlign::Left, {400, 160}, {100, 200, 100, 40}},   // both: the tighter fit
    };
    for (const Case& c : cases) {
        text.align = c.align;
        EXPECT_EQ(TextLayout::place(text, box, c.rendered), c.placed) << c.rendered.x << "x" << c.rendered.y;
    }
    text.fontSize = 18.0f;
    EXPECT_EQ(TextLayout::pixelSize(text, 0.01f), 1) << "never below one pixel";
}

}  // namespace
}  // namespace engine::test
