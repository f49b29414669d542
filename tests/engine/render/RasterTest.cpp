/*
 * Paints small rasters and probes single pixels whose colour follows from the geometry or the
 * blending sum. Colours are read back through at() as floats, or through toSprite() as packed
 * bytes with red lowest and alpha highest. The last test compares whole pictures, painted with and
 * without kept memory.
 */
#include "engine/render/Raster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

TEST(Raster, ShapesCoverInsideNotOutsideAndBlendAtTheEdge) {
    Raster r(64, 64);
    // The rim crosses the row at x = 32 + 10.25 = 42.25, inside pixel 42, so that pixel is covered
    // in part.
    r.circle({32, 32}, 10.25f, Color{1, 0, 0, 1});
    EXPECT_FLOAT_EQ(r.at(32, 32).a, 1.0f);
    EXPECT_FLOAT_EQ(r.at(32, 32).r, 1.0f);
    EXPECT_FLOAT_EQ(r.at(32, 50).a, 0.0f);
    const float edge = r.at(42, 32).a;  // the pixel the rim runs through
    EXPECT_GT(edge, 0.0f);
    EXPECT_LT(edge, 1.0f);
}

TEST(Raster, LaterShapesGoOverEarlierOnesByTheirAlpha) {
    Raster r(8, 8);
    r.roundedRect({0, 0}, {8, 8}, 0, Color{0, 0, 1, 1});
    // Half red over opaque blue leaves 0.5 of each, and the alpha is 0.5 + 1 * 0.5 = 1.
    r.roundedRect({0, 0}, {8, 8}, 0, Color{1, 0, 0, 0.5f});
    const Color c = r.at(4, 4);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.b, 0.5f, 1e-4f);
    EXPECT_NEAR(c.a, 1.0f, 1e-4f);
}

TEST(Raster, StarsAndCrescentsHaveTheirHoles) {
    Raster r(100, 100);
    // Five points with one straight up put a notch straight down. There the shape ends 16 from the
    // centre, so y = 86, 36 away, is clear.
    r.star({50, 50}, 40, 16, 5, Color{1, 1, 1, 1});
    EXPECT_EQ(r.at(50, 50).a, 1.0f);
    EXPECT_EQ(r.at(50, 20).a, 1.0f) << "the upper tip";
    EXPECT_EQ(r.at(50, 86).a, 0.0f) << "between the lower tips";
    Raster moon(100, 100);
    // The second circle is cut out of the first. The point 15, 55 is about 35 from the first
    // centre, within 40, and about 50 from the second, beyond 35.
    moon.crescent({50, 50}, 40, {65, 45}, 35, Color{1, 1, 1, 1});
    EXPECT_EQ(moon.at(65, 45).a, 0.0f);
    EXPECT_EQ(moon.at(15, 55).a, 1.0f);
}

TEST(Raster, SpriteKeepsStraightAlphaColours) {
    Raster r(4, 2);
    r.verticalGradient({Color{1, 0, 0, 1}, Color{0, 0, 1, 1}});
    // Covers the right two columns only, so pixels 0 and 4, the starts of the two rows, keep the
    // plain gradient.
    r.roundedRect({2, 0}, {2, 2}, 0, Color{0, 1, 0, 0.5f});
    auto sprite = r.toSprite("test");
    ASSERT_EQ(sprite->width, 4);
    ASSERT_EQ(sprite->height, 2);
    EXPECT_EQ(sprite->pixels[0], 0xff0000ffu) << "top row red, opaque";
    EXPECT_EQ(sprite->pixels[4], 0xffff0000u) << "bottom row blue";
    // Last pixel of the top row: half green over red is opaque, with green at 127.5, hence the
    // tolerance of 1.
    const std::uint32_t half = sprite->pixels[3];
    EXPECT_EQ(half >> 24, 0xffu);
    EXPECT_NEAR(int((half >> 8) & 0xff), 128, 1);
}

TEST(Raster, TintAllMakesASilhouetteKeepingCoverage) {
    Raster r(16, 16);
    r.circle({8, 8}, 5, Color{1, 1, 1, 0.8f});
    r.tintAll(Color{0, 0, 0, 0.5f});
    // The alphas multiply: 0.8 * 0.5 = 0.4. The untouched corner stays at 0, so the tint does not
    // fill the background.
    EXPECT_NEAR(r.at(8, 8).a, 0.4f, 1e-4f);
    EXPECT_NEAR(r.at(8, 8).r, 0.0f, 1e-4f);
    EXPECT_EQ(r.at(0, 0).a, 0.0f);
}

// A raster on memory a thread kept (Raster::Reuse) starts as clear as a fresh
// one, whatever was painted there before and whatever its size, copies too.
TEST(Raster, OnReusedMemoryItPaintsAsOnFreshMemory) {
    // Uses a copy and an overlay besides the shapes, so one run needs two rasters' memory at the
    // same time.
    const auto paint = [](int width, int height) {
        Raster r(width, height);
        r.circle({float(width) / 2, float(height) / 2}, float(width) / 3, Color{0.2f, 0.6f, 1.0f, 0.7f});
        r.line({0, 0}, {float(width), float(height)}, 2.5f, Color{1, 0.5f, 0, 0.5f});
        Raster copy = r;
        copy.tintAll(Color{0, 0, 0, 0.3f});
        r.overlay(copy, {1, 1});
        return r.toSprite("painted")->pixels;
    };
    struct Size {
        int width, height;
    };
    // Sizes that shrink, grow and repeat, so kept memory meets rasters that it does not match.
    const Size sizes[] = {{64, 64}, {32, 48}, {64, 64}, {90, 20}, {16, 16}};
    // Painted first with nothing kept: fresh memory throughout.
    std::vector<std::vector<std::uint32_t>> fresh;
    // Has to finish before reuse is created, or the reference pictures would come from kept memory
    // too.
    for (const Size& s : sizes) fresh.push_back(paint(s.width, s.height));
    const Raster::Reuse reuse;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        const Size& s = sizes[i];
        {
            // Leaves a thoroughly painted raster (and its copy) behind for the next ones.
            Raster dirty(s.width + 7, s.height + 3);
            // Fills every pixel, so any part not cleared afterwards shows up as red. Both rasters
            // are gone at the end of this block, before paint() runs.
            dirty.roundedRect({0, 0}, {float(s.width + 7), float(s.height + 3)}, 0, Color{1, 0, 0, 1});
            Raster alsoDirty = dirty;
        }
        EXPECT_EQ(paint(s.width, s.height), fresh[i]) << s.width << "x" << s.height;
    }
}

}  // namespace
}  // namespace engine
