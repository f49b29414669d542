#include "RenderFixture.h"

#include "engine/render/TextureAtlas.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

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

}  // namespace
}  // namespace engine::test
