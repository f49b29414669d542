#include "RenderFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Raster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

// A world of one block behind an interface of a translucent sprite and an opaque
// box: every state a frame draws with (opaque and blended quads, meshes).
void buildScene(Scene& s) {
    GameObject& cam = s.createObject("Camera");
    cam.setPosition({0, 0, 50});
    cam.addComponent<Camera>().clearColor = Color::rgb255(20, 20, 20);
    GameObject& block = s.createObject("Block");
    block.setLocalScale(glm::vec3(6.0f));
    block.addComponent<MeshRenderer>().material = std::make_shared<Material>(Material{"m", Color::rgb255(121, 168, 225)});

    GameObject& root = s.createObject("Canvas");
    root.addComponent<Canvas>();
    root.addComponent<RectTransform>().stretch();
    Raster dot(8, 8);
    dot.roundedRect({0, 0}, {8, 8}, 3, Color{1, 1, 1, 0.5f});
    GameObject& sprite = s.createObject("Sprite", &root);
    auto& rect = sprite.addComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = {270, 480};
    rect.sizeDelta = {300, 300};
    sprite.addComponent<Image>().sprite = dot.toSprite("dot");
    GameObject& box = s.createObject("Box", &root);
    auto& boxRect = box.addComponent<RectTransform>();
    boxRect.anchorMin = boxRect.anchorMax = {0, 0};
    boxRect.anchoredPosition = {100, 100};
    boxRect.sizeDelta = {120, 120};
    box.addComponent<Image>().color = Color{1, 0, 0, 1};
}

class RendererPrimeTest : public RenderFixture {};

TEST_F(RendererPrimeTest, PrimingDrawsNoPixelAndTheFirstFrameIsTheSameAsWithout) {
    constexpr int width = 90, height = 160;
    Screen::setSize(width, height);
    // A target painted one colour by a renderer of its own: priming must leave every pixel of it alone.
    Framebuffer target(width, height);
    target.bind();
    loadScene([](Scene& s) {
        GameObject& root = s.createObject("Canvas");
        root.addComponent<Canvas>();
        root.addComponent<RectTransform>().stretch();
        GameObject& fill = s.createObject("Fill", &root);
        fill.addComponent<RectTransform>().stretch();
        fill.addComponent<Image>().color = Color{1, 0, 1, 1};
    }, "Painted");
    Renderer painter;
    painter.draw(width, height);
    const Picture painted{width, height, Framebuffer::readPixels(width, height)};
    ASSERT_TRUE(near(painted.at(45, 80), Color{1, 0, 1, 1}));

    loadScene(buildScene);
    renderer_->prime();
    const Picture primed{width, height, Framebuffer::readPixels(width, height)};
    Framebuffer::bindDefault();
    EXPECT_EQ(primed.pixels, painted.pixels) << "priming drew into the target";

    target.bind();
    renderer_->draw(width, height);
    const Picture afterPriming{width, height, Framebuffer::readPixels(width, height)};
    Framebuffer::bindDefault();

    renderer_ = std::make_unique<Renderer>();
    const Picture unprimed = draw(width, height);
    EXPECT_NE(afterPriming.at(45, 80).b, afterPriming.at(1, 1).b) << "the scene was not drawn at all";
    EXPECT_EQ(afterPriming.pixels, unprimed.pixels);
}

// Labels of several sizes and faces, one of them twice, over a dark fill.
void buildLabels(Scene& s) {
    GameObject& root = s.createObject("Canvas");
    root.addComponent<Canvas>();
    root.addComponent<RectTransform>().stretch();
    GameObject& fill = s.createObject("Fill", &root);
    fill.addComponent<RectTransform>().stretch();
    fill.addComponent<Image>().color = Color{0.1f, 0.1f, 0.3f, 1};
    struct Label {
        const char* text;
        int size;
        float y;
    };
    for (const Label& l : {Label{"<b>World</b> 1", 30, 40}, Label{"12", 48, 100}, Label{"best", 18, 150},
                           Label{"12", 48, 200}, Label{"Endless", 24, 260}}) {
        GameObject& label = s.createObject(l.text, &root);
        auto& rect = label.addComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 1};
        rect.anchoredPosition = {90, -l.y};
        rect.sizeDelta = {180, 60};
        auto& text = label.addComponent<Text>();
        text.text = l.text;
        text.fontSize = l.size;
        text.color = Color{1, 1, 1, 1};
    }
}

TEST_F(RendererPrimeTest, LabelsPaintedAheadDrawTheFirstFrameAsLabelsPaintedWhenAskedFor) {
    constexpr int width = 180, height = 320;
    Screen::setSize(width, height);
    loadScene(buildLabels);
    if (!renderer_->textAvailable()) GTEST_SKIP() << "no font";
    Framebuffer target(width, height);
    target.bind();
    const std::vector<std::uint32_t> untouched = Framebuffer::readPixels(width, height);
    renderer_->paintLabelsAhead(width, height);
    renderer_->prime();
    renderer_->prepare(width, height);
    EXPECT_EQ(Framebuffer::readPixels(width, height), untouched) << "painting ahead drew into the target";
    Framebuffer::bindDefault();
    const long long before = renderer_->drawCalls();
    const Picture ahead = draw(width, height);
    EXPECT_EQ(renderer_->drawCalls() - before, 1) << "a label was left out of the atlas";

    renderer_.reset();  // first: text goes with the last renderer
    renderer_ = std::make_unique<Renderer>();
    Framebuffer again(width, height);
    again.bind();
    renderer_->prime();
    renderer_->prepare(width, height);
    Framebuffer::bindDefault();
    const Picture asked = draw(width, height);

    int lit = 0;
    for (std::uint32_t p : ahead.pixels) lit += (p & 0xff) > 200;
    EXPECT_GT(lit, 200) << "no label was drawn";
    EXPECT_EQ(ahead.pixels, asked.pixels);
}

}  // namespace
}  // namespace engine::test
