#include "RenderFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <tuple>
#include <vector>

namespace engine::test {
namespace {

std::shared_ptr<Sprite> solid(const std::string& name, int w, int h, std::uint32_t abgr) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->width = w;
    sprite->height = h;
    sprite->pixels.assign(std::size_t(w) * std::size_t(h), abgr);
    return sprite;
}

constexpr std::uint32_t redPixel = 0xff0000ffu, greenPixel = 0xff00ff00u, whitePixel = 0xffffffffu;

// An image of a sprite centred on a point of the 540 x 960 reference canvas.
void image(GameObject& parent, SpriteRef sprite, glm::vec2 centre, glm::vec2 size) {
    GameObject& object = parent.scene().createObject(sprite->name, &parent);
    auto& rect = object.addComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = centre;
    rect.sizeDelta = size;
    object.addComponent<Image>().sprite = std::move(sprite);
}

class TextureAtlasTest : public RenderFixture {};

// Pictures side by side in the atlas: drawn far larger or far smaller than
// themselves, none shows a trace of its neighbour at its edges.
TEST_F(TextureAtlasTest, APictureDrawnLargeOrSmallShowsNothingOfItsNeighbours) {
    // Red with a white left column, and a plain red one, each after a green
    // picture of its height in the atlas and before another.
    auto edged = solid("edged", 16, 16, redPixel);
    for (int y = 0; y < 16; ++y) edged->pixels[std::size_t(y) * 16] = whitePixel;
    loadScene([&](Scene& s) {
        GameObject& root = s.createObject("Canvas");
        root.addComponent<Canvas>();
        root.addComponent<RectTransform>().stretch();
        // Specks at the left edge, where nothing is looked at.
        image(root, solid("before edged", 16, 16, greenPixel), {3, 480}, {6, 6});
        image(root, solid("before small", 64, 64, greenPixel), {3, 500}, {6, 6});
        image(root, edged, {270, 480}, {540, 960});           // 60 times its height at 90 x 160
        image(root, solid("small", 64, 64, redPixel), {270, 480}, {24, 24});  // a sixteenth of it
        image(root, solid("after edged", 16, 16, greenPixel), {3, 520}, {6, 6});
        image(root, solid("after small", 64, 64, greenPixel), {3, 540}, {6, 6});
    });
    const Picture p = draw(90, 160);
    EXPECT_TRUE(near(p.at(0, 10), Color{1, 1, 1, 1}));
    EXPECT_TRUE(near(p.at(0, 150), Color{1, 1, 1, 1}));
    for (auto [x, y] : std::vector<std::pair<int, int>>{{89, 0}, {89, 159}, {45, 0}, {45, 159}, {89, 80}, {20, 20}})
        EXPECT_TRUE(near(p.at(x, y), Color{1, 0, 0, 1}, 0.02f)) << "large at " << x << ", " << y;
    // 4 x 4 pixels from 43, 78.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{43, 78}, {46, 78}, {43, 81}, {46, 81}})
        EXPECT_TRUE(near(p.at(x, y), Color{1, 0, 0, 1}, 0.02f)) << "small at " << x << ", " << y;
}

TEST_F(TextureAtlasTest, FreedSlotsAreUsedAgainAndAFullAtlasRefusesMore) {
    TextureAtlas atlas;
    const std::vector<std::uint32_t> pixels(128 * 128, redPixel);
    std::vector<TextureAtlas::Slot> slots;
    while (auto slot = atlas.add(128, 128, pixels.data())) {
        slots.push_back(*slot);
        ASSERT_LT(slots.size(), 100u) << "slots of 128 x 128 never run out";
    }
    // Slots of 128 plus a border of 16 on each side: six by six.
    EXPECT_EQ(slots.size(), 36u);
    for (std::size_t i = 0; i < slots.size(); ++i)
        for (std::size_t j = i + 1; j < slots.size(); ++j) {
            const auto& a = slots[i];
            const auto& b = slots[j];
            EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
                << "slots " << i << " and " << j << " overlap";
        }
    atlas.remove(slots[7]);
    const auto again = atlas.add(100, 120, pixels.data());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->x, slots[7].x);
    EXPECT_EQ(again->y, slots[7].y);
    EXPECT_FALSE(atlas.add(128, 128, pixels.data()).has_value());
}

TEST_F(TextureAtlasTest, TooLargeOrEmptyPicturesAreRefused) {
    TextureAtlas atlas;
    const std::vector<std::uint32_t> pixels(600 * 10, redPixel);
    EXPECT_FALSE(atlas.add(TextureAtlas::largestWidth + 1, 10, pixels.data()).has_value());
    EXPECT_FALSE(atlas.add(10, TextureAtlas::largestHeight + 1, pixels.data()).has_value());
    EXPECT_FALSE(atlas.add(0, 10, pixels.data()).has_value());
    EXPECT_TRUE(atlas.add(TextureAtlas::largestWidth, 10, pixels.data()).has_value());
}

// A sprite too large for the atlas, or one that finds it full, is drawn from a texture of its own.
TEST_F(TextureAtlasTest, WhatTheAtlasCannotHoldGetsATextureOfItsOwn) {
    TextureCache cache;
    const TextureRegion icon = cache.regionFor(solid("icon", 128, 128, redPixel));
    EXPECT_EQ(icon.texture, cache.atlas().texture());
    auto large = solid("large", 360, 640, redPixel);
    const TextureRegion own = cache.regionFor(large);
    EXPECT_NE(own.texture, cache.atlas().texture());
    EXPECT_EQ(own.uvMin, glm::vec2(0.0f));
    EXPECT_EQ(own.uvMax, glm::vec2(1.0f));

    std::vector<SpriteRef> kept;
    const std::vector<std::uint32_t> pixels(128 * 128, redPixel);
    while (cache.atlas().add(128, 128, pixels.data())) {}
    kept.push_back(solid("late", 128, 128, greenPixel));
    EXPECT_NE(cache.regionFor(kept.back()).texture, cache.atlas().texture());
}

// Writing into the atlas after a draw from it would make the driver finish that
// draw first: a sprite first seen then is drawn from a texture of its own, and
// moves into the atlas in a later frame.
TEST_F(TextureAtlasTest, ASpriteFirstSeenAfterTheFrameDrewFromTheAtlasMovesInNextFrame) {
    TextureCache cache;
    auto late = solid("late", 32, 32, redPixel);
    cache.atlas().markDrawn();
    EXPECT_FALSE(cache.atlas().add(8, 8, late->pixels.data()).has_value());
    const TextureRegion meanwhile = cache.regionFor(late);
    EXPECT_NE(meanwhile.texture, cache.atlas().texture());
    EXPECT_EQ(cache.regionFor(late).texture, meanwhile.texture) << "the same frame keeps its own texture";
    cache.atlas().beginFrame();
    EXPECT_EQ(cache.regionFor(late).texture, cache.atlas().texture());
}

TEST_F(TextureAtlasTest, ALabelFirstSeenAfterTheFrameDrewFromTheAtlasMovesInNextFrame) {
    TextureAtlas atlas;
    TextRenderer text(&atlas);
    if (!text.available()) GTEST_SKIP() << "no font";
    atlas.markDrawn();
    const TextTexture* label = text.render({{"SCORE", false}}, 24);
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->region.texture, atlas.texture());
    atlas.beginFrame();
    const TextTexture* again = text.render({{"SCORE", false}}, 24);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->region.texture, atlas.texture());
    EXPECT_EQ(again->width, label->width);
    // A line too long for any slot keeps a texture of its own.
    const TextTexture* wide = text.render({{std::string(200, 'W'), false}}, 24);
    ASSERT_NE(wide, nullptr);
    EXPECT_NE(wide->region.texture, atlas.texture());
}

// A world that draws from the atlas (a sprite, then a block) before an
// interface of two pictures and a label that it has not seen yet.
void worldBeforeNewPictures(Scene& s) {
    GameObject& cam = s.createObject("Camera");
    cam.setPosition({0, 0, 50});
    cam.addComponent<Camera>().orthographicSize = 10.0f;
    GameObject& dot = s.createObject("Dot");
    dot.setPosition({-6, 6, 0});
    auto& sprite = dot.addComponent<SpriteRenderer>();
    sprite.sprite = solid("dot", 8, 8, whitePixel);
    sprite.size = {2, 2};
    // A block after the sprite ends its batch: the atlas has been drawn from.
    GameObject& block = s.createObject("Block");
    block.setLocalScale(glm::vec3(2.0f));
    block.addComponent<MeshRenderer>().material = std::make_shared<Material>(Material{"m", Color{0, 0, 1, 1}});
    GameObject& root = s.createObject("Canvas");
    root.addComponent<Canvas>();
    root.addComponent<RectTransform>().stretch();
    // A clear corner: a picture, not a gradient the interface would draw without a texture.
    for (auto [name, colour, x] : {std::tuple{"red", redPixel, 135.0f}, {"green", greenPixel, 405.0f}}) {
        auto picture = solid(name, 16, 16, colour);
        picture->pixels[0] = 0;
        image(root, picture, {x, 240}, {100, 100});
    }
    GameObject& label = s.createObject("Label", &root);
    auto& rect = label.addComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = {270, 800};
    rect.sizeDelta = {400, 100};
    label.addComponent<Text>().text = "SCORE";
}

// In a real frame the world draws from the atlas before the interface asks for
// its pictures and labels: what is first seen then must still move in, at the
// start of a later frame, or it costs a draw of its own in every frame after.
TEST_F(TextureAtlasTest, PicturesAndLabelsFirstSeenLateInAFrameJoinTheAtlasFromTheNextFrame) {
    loadScene(worldBeforeNewPictures);
    long long before = renderer_->drawCalls();
    const Picture first = draw(90, 160);
    const long long firstDraws = renderer_->drawCalls() - before;
    before = renderer_->drawCalls();
    const Picture second = draw(90, 160);
    const long long secondDraws = renderer_->drawCalls() - before;
    // Sprite, block, and the interface in one batch.
    EXPECT_EQ(secondDraws, 3) << "the first frame took " << firstDraws;
    EXPECT_GT(firstDraws, secondDraws);
    EXPECT_TRUE(near(second.at(22, 40), Color{1, 0, 0, 1}));
    EXPECT_TRUE(near(second.at(67, 40), Color{0, 1, 0, 1}));
    int differing = 0;
    for (std::size_t i = 0; i < first.pixels.size(); ++i) differing += first.pixels[i] != second.pixels[i];
    EXPECT_LE(differing, 8) << "the atlas draws what the picture's own texture drew";
}

// Prepared before its first frame, a scene's new pictures and labels are in the
// atlas already: the first frame is drawn as every later one, and preparing
// leaves the target's pixels as they were.
TEST_F(TextureAtlasTest, APreparedSceneDrawsItsFirstFrameAsEveryLaterOne) {
    constexpr int width = 90, height = 160;
    loadScene(worldBeforeNewPictures);
    long long before = renderer_->drawCalls();
    draw(width, height);
    ASSERT_GT(renderer_->drawCalls() - before, 3) << "the first frame drew from the atlas alone: nothing to prepare";
    const Picture steady = draw(width, height);

    renderer_.reset();  // first: text goes with the last renderer
    renderer_ = std::make_unique<Renderer>();
    Screen::setSize(width, height);
    Framebuffer target(width, height);
    target.bind();
    const std::vector<std::uint32_t> untouched = Framebuffer::readPixels(width, height);
    renderer_->prepareFirstFrame(width, height);
    EXPECT_EQ(Framebuffer::readPixels(width, height), untouched) << "preparing drew into the target";
    Framebuffer::bindDefault();

    before = renderer_->drawCalls();
    const Picture first = draw(width, height);
    EXPECT_EQ(renderer_->drawCalls() - before, 3) << "sprite, block and the interface in one batch";
    EXPECT_EQ(first.pixels, steady.pixels);
}

}  // namespace
}  // namespace engine::test
