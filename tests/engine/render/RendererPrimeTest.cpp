/*
 * Compares pixels read back from a target to show that prepareFirstFrame() leaves the bound target
 * alone and does not change what the first draw() gives. Each test draws a scene with the prepared
 * renderer, replaces it with a new one and draws the same scene again. Pictures are compared
 * exactly, so each test also checks that something was drawn, as two blank pictures would be equal
 * too. The second test compares draw calls as well.
 */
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

// A canvas over the whole target, filled with one colour.
GameObject& filledCanvas(Scene& s, Color color) {
    // The root is returned so that a caller can add more children, which are created after the
    // fill and lie over it.
    GameObject& root = s.createObject("Canvas");
    root.addComponent<Canvas>();
    root.addComponent<RectTransform>().stretch();
    GameObject& fill = s.createObject("Fill", &root);
    fill.addComponent<RectTransform>().stretch();
    fill.addComponent<Image>().color = color;
    return root;
}

// A world of one block behind an interface of a translucent sprite and an opaque
// box: every state a frame draws with (opaque and blended quads, meshes).
void buildScene(Scene& s) {
    GameObject& cam = s.createObject("Camera");
    cam.setPosition({0, 0, 50});
    // This dark grey shows wherever nothing else is drawn, and the test relies on its blue
    // differing from that in the middle of the picture.
    cam.addComponent<Camera>().clearColor = Color::rgb255(20, 20, 20);
    GameObject& block = s.createObject("Block");
    block.setLocalScale(glm::vec3(6.0f));
    block.addComponent<MeshRenderer>().material = std::make_shared<Material>(Material{"m", Color::rgb255(121, 168, 225)});

    GameObject& root = s.createObject("Canvas");
    root.addComponent<Canvas>();
    root.addComponent<RectTransform>().stretch();
    Raster dot(8, 8);
    // Alpha 0.5 makes this sprite need blending, while the box below, with alpha 1, is opaque.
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
    // This test calls the renderer directly, so it sets the screen size that the fixture's draw()
    // would otherwise set.
    Screen::setSize(width, height);
    // A target painted one colour by a renderer of its own: priming must leave every pixel of it alone.
    Framebuffer target(width, height);
    // Stays bound through painting and priming, because readPixels() takes no target; a stray draw
    // by the priming would land here.
    target.bind();
    loadScene([](Scene& s) {
        filledCanvas(s, Color{1, 0, 1, 1});
    }, "Painted");
    // A separate renderer, so that renderer_ has drawn nothing yet when it is primed.
    Renderer painter;
    painter.draw(width, height);
    const Picture painted{width, height, Framebuffer::readPixels(width, height)};
    // Without this a blank target before and after priming would pass as well.
    ASSERT_TRUE(near(painted.at(45, 80), Color{1, 0, 1, 1}));

    loadScene(buildScene);
    // Runs with the new scene loaded while the target still holds the old scene's magenta, so any
    // pixel drawn would differ.
    renderer_->prepareFirstFrame(width, height);
    const Picture primed{width, height, Framebuffer::readPixels(width, height)};
    Framebuffer::bindDefault();
    EXPECT_EQ(primed.pixels, painted.pixels) << "priming drew into the target";

    target.bind();
    renderer_->draw(width, height);
    const Picture afterPriming{width, height, Framebuffer::readPixels(width, height)};
    Framebuffer::bindDefault();

    // A renderer that was never primed, for comparison with the picture above.
    renderer_ = std::make_unique<Renderer>();
    const Picture unprimed = draw(width, height);
    // The middle of the target against a corner: they would be equal if only the clear colour had
    // been drawn.
    EXPECT_NE(afterPriming.at(45, 80).b, afterPriming.at(1, 1).b) << "the scene was not drawn at all";
    EXPECT_EQ(afterPriming.pixels, unprimed.pixels);
}

// Over a dark fill: a picture too large for the atlas, a small one, and labels
// of several sizes and faces, one of them twice.
void buildLabels(Scene& s) {
    GameObject& root = filledCanvas(s, Color{0.1f, 0.1f, 0.3f, 1});
    // Takes the raster's own size and, apart from it, the size shown on the canvas. Large is 600 x
    // 300 stretched to 500 x 900, so drawing it also depends on how the texture is scaled.
    auto picture = [&](const char* name, int w, int h, glm::vec2 at, glm::vec2 size, Color color) {
        Raster r(w, h);
        r.circle({w * 0.5f, h * 0.5f}, h * 0.45f, color);
        r.roundedRect({w * 0.1f, h * 0.6f}, {w * 0.5f, h * 0.3f}, 4, Color{1, 1, 0, 0.7f});
        GameObject& object = s.createObject(name, &root);
        auto& rect = object.addComponent<RectTransform>();
        // Anchored to the top left with y pointing up, so places further down have a negative y.
        rect.anchorMin = rect.anchorMax = {0, 1};
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        object.addComponent<Image>().sprite = r.toSprite(name);
    };
    // In the canvas's reference pixels, three to one of this target's.
    picture("Large", 600, 300, {270, -480}, {500, 900}, Color{0.2f, 0.9f, 0.5f, 0.6f});
    picture("Small", 40, 40, {400, -800}, {150, 150}, Color{0.9f, 0.3f, 0.2f, 0.9f});
    struct Label {
        const char* text;
        int size;
        float y;
    };
    // Both "12" labels have the same text and size and differ only in place.
    for (const Label& l : {Label{"<b>World</b> 1", 90, 120}, Label{"12", 144, 300}, Label{"best", 54, 450},
                           Label{"12", 144, 600}, Label{"Endless", 72, 780}}) {
        GameObject& label = s.createObject(l.text, &root);
        auto& rect = label.addComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 1};
        rect.anchoredPosition = {270, -l.y};
        rect.sizeDelta = {540, 180};
        auto& text = label.addComponent<Text>();
        text.text = l.text;
        text.fontSize = l.size;
        text.color = Color{1, 1, 1, 1};
    }
}

TEST_F(RendererPrimeTest, LabelsAndPicturesPaintedAheadDrawTheFirstFrameAsWhenMadeOnFirstUse) {
    constexpr int width = 180, height = 320;
    Screen::setSize(width, height);
    loadScene(buildLabels);
    if (!renderer_->textAvailable()) GTEST_SKIP() << "no font";
    Framebuffer target(width, height);
    target.bind();
    // The new target's contents are not assumed to have any colour; they are read first and
    // compared with themselves after the preparation.
    const std::vector<std::uint32_t> untouched = Framebuffer::readPixels(width, height);
    renderer_->prepareFirstFrame(width, height);
    EXPECT_EQ(Framebuffer::readPixels(width, height), untouched) << "painting ahead drew into the target";
    Framebuffer::bindDefault();
    // drawCalls() is a running total, so a frame's share is the difference across its draw.
    long long before = renderer_->drawCalls();
    const Picture ahead = draw(width, height);
    const long long aheadDraws = renderer_->drawCalls() - before;

    // Assigning straight away would build the new renderer before destroying the old one, and text
    // shared between them would then survive.
    renderer_.reset();  // first: text goes with the last renderer
    renderer_ = std::make_unique<Renderer>();
    // Not prepared: the first frame makes its labels and pictures, and the second is drawn as any later one.
    draw(width, height);
    before = renderer_->drawCalls();
    // Counts and pixels are taken from this second frame, so making the labels and pictures does
    // not enter into the comparison.
    const Picture asked = draw(width, height);
    EXPECT_EQ(aheadDraws, renderer_->drawCalls() - before) << "batched otherwise";
    EXPECT_LE(aheadDraws, 3) << "the fill, the large picture, the small one with the labels";

    int lit = 0;
    // Red and blue both above 200 means the white of the text: the fill is dark, and the pictures'
    // colours are weak in blue.
    for (std::uint32_t p : ahead.pixels) lit += (p & 0xff) > 200 && ((p >> 16) & 0xff) > 200;
    EXPECT_GT(lit, 200) << "no label was drawn";
    int green = 0;
    // The large picture's colour over the fill at alpha 0.6 comes to about red 41, green 148, blue
    // 107. That passes the blue margin of 40 by a hair, so a change to either colour can bring
    // this count to nothing.
    for (std::uint32_t p : ahead.pixels) green += ((p >> 8) & 0xff) > (p & 0xff) + 60 && ((p >> 8) & 0xff) > ((p >> 16) & 0xff) + 40;
    EXPECT_GT(green, 2000) << "the large picture was not drawn";
    EXPECT_EQ(ahead.pixels, asked.pixels);
}

}  // namespace
}  // namespace engine::test
