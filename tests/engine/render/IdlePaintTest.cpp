// Labels painted between frames: those of a closed panel and of a panel off to
// the side are made a few at a time, in the frames' spare time, so that the
// frame that first shows them paints nothing and draws what it would have drawn.
#include "RenderFixture.h"

#include "engine/render/Raster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

GameObject& label(Scene& s, GameObject& parent, const std::string& name, const std::string& text, glm::vec2 at) {
    GameObject& o = s.createObject(name, &parent);
    auto& rect = o.addComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = at;
    rect.sizeDelta = {500, 120};
    auto& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = 60.0f;
    return o;
}

// A shown title, and a closed panel of three labels (one bold in part) and a picture.
void buildScene(Scene& s) {
    GameObject& root = s.createObject("Canvas");
    root.addComponent<Canvas>();
    root.addComponent<RectTransform>().stretch();
    label(s, root, "Title", "Menu", {270, 100});
    GameObject& panel = s.createObject("Panel", &root);
    panel.addComponent<RectTransform>().stretch();
    label(s, panel, "One", "Music", {270, 300});
    label(s, panel, "Two", "<b>Sound</b> effects", {270, 500});
    label(s, panel, "Three", "Reduced motion", {270, 700});
    Raster dot(8, 8);
    dot.roundedRect({0, 0}, {8, 8}, 3, Color{0.2f, 0.6f, 1.0f, 1.0f});
    GameObject& picture = s.createObject("Picture", &panel);
    auto& rect = picture.addComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = {270, 850};
    rect.sizeDelta = {100, 100};
    picture.addComponent<Image>().sprite = dot.toSprite("dot");
    panel.setActive(false);
}

class IdlePaint : public RenderFixture {
protected:
    GameObject* panel_ = nullptr;
    GameObject& panel() { return *panel_; }
    void open() {
        panel_ = loadScene(buildScene).findPath("Canvas/Panel");
        ASSERT_NE(panel_, nullptr);
    }
};

TEST_F(IdlePaint, AClosedPanelsLabelsAndPictureAreMadeOneAFrameAndItsFirstFrameMakesNone) {
    if (!renderer_->textAvailable()) GTEST_SKIP() << "no font";
    ASSERT_NO_FATAL_FAILURE(open());
    draw(180, 320);
    ASSERT_EQ(renderer_->labelsHeld(), 1u) << "the title alone is drawn";
    // With no time to spare, each call still paints one label: the work is spread, never skipped.
    for (std::size_t held = 2; held <= 4; ++held) {
        renderer_->paintIdle(0.0);
        EXPECT_EQ(renderer_->labelsHeld(), held);
    }
    const std::size_t textures = renderer_->texturesHeld();
    renderer_->paintIdle(0.0);
    EXPECT_EQ(renderer_->texturesHeld(), textures + 1) << "then the picture";
    renderer_->paintIdle(0.0);
    EXPECT_EQ(renderer_->labelsHeld(), 4u) << "nothing is left to paint";
    EXPECT_EQ(renderer_->texturesHeld(), textures + 1) << "nothing is left to upload";
    panel().setActive(true);
    const Picture shown = draw(180, 320);
    EXPECT_EQ(renderer_->labelsHeld(), 4u) << "the frame that opens the panel painted a label of its own";
    EXPECT_EQ(renderer_->texturesHeld(), textures + 1) << "the frame that opens the panel made a picture of its own";

    // The same frame from a renderer that never painted ahead.
    renderer_ = std::make_unique<Renderer>();
    const Picture plain = draw(180, 320);
    EXPECT_EQ(shown.pixels, plain.pixels) << "labels painted ahead are drawn as those painted when first shown";
}

TEST_F(IdlePaint, ABudgetPaintsAllThatFitsAndLabelsMadeAheadStayWhileUnshown) {
    if (!renderer_->textAvailable()) GTEST_SKIP() << "no font";
    ASSERT_NO_FATAL_FAILURE(open());
    draw(180, 320);
    renderer_->paintIdle(1.0);
    EXPECT_EQ(renderer_->labelsHeld(), 4u) << "a second is time enough for every label";
    // Many frames later (labels unused for about ten seconds are let go) the closed panel's are still there.
    for (int frame = 0; frame < 750; ++frame) {
        draw(180, 320);
        renderer_->paintIdle(1.0);
    }
    EXPECT_GE(renderer_->labelsHeld(), 4u);
    panel().setActive(true);
    const std::size_t before = renderer_->labelsHeld();
    draw(180, 320);
    EXPECT_EQ(renderer_->labelsHeld(), before) << "the panel's labels were let go and painted again";
}

}  // namespace
}  // namespace engine::test
