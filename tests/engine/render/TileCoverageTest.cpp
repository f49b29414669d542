/*
 * Checks how TileCoverage splits a picture into rectangles holding its visible texels and their
 * rim. Pictures painted with Raster become sprites, go through TileCoverage::of, and expectCovers
 * then compares the rectangles texel by texel with the sprite's own alpha. A second test pins the
 * exact rectangle of a strip and the empty result for pictures with nothing to show.
 */
#include "engine/render/Raster.h"
#include "engine/render/TileCoverage.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

using Rect = TileCoverage::Rect;

bool inside(const Rect& r, int x, int y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; }

// Every texel that shows, and every texel beside one (a linear filter's reach),
// lies in exactly one rectangle; rectangles stay inside the picture.
void expectCovers(const Sprite& sprite, const TileCoverage& coverage) {
    const int w = sprite.width, h = sprite.height;
    for (const Rect& r : coverage.rects()) {
        EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= w && r.y1 <= h && r.x0 < r.x1 && r.y0 < r.y1)
            << r.x0 << "," << r.y0 << " .. " << r.x1 << "," << r.y1;
    }
    // Since no texel may lie in two rectangles, this count equals their summed area, which share()
    // is checked against at the end.
    long long texels = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int holders = 0;
            for (const Rect& r : coverage.rects()) holders += inside(r, x, y) ? 1 : 0;
            // A failed ASSERT leaves only expectCovers; the caller still goes on to its own check
            // and the next case.
            ASSERT_LE(holders, 1) << "rectangles overlap at " << x << "," << y;
            texels += holders;
            // Worked out from the pixels alone. A texel that is not near may be held or left out,
            // as rectangles are made of whole tiles.
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // The bounds are tested before the index: nx = -1 would otherwise read the
                    // last texel of the row above. Any alpha but zero counts as showing.
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && (sprite.pixels[std::size_t(ny * w + nx)] >> 24) != 0) near = true;
                }
            if (near) {
                ASSERT_EQ(holders, 1) << "a texel that a draw may show is left out at " << x << "," << y;
            }
        }
    EXPECT_FLOAT_EQ(coverage.share(), float(double(texels) / double(w * h)));
}

TEST(TileCoverageTest, ThePartsThatShowAndTheirRimAreCoveredOnceAndTheClearRestLeftOut) {
    // Shapes across tile edges, one texel on a corner tile, one just past a
    // tile's edge (whose rim reaches into its neighbour), odd sizes that leave part tiles.
    struct Case {
        const char* name;
        int width, height;
        void (*paint)(Raster&);
    };
    const Case cases[] = {
        {"a disc over four tiles", 64, 64, [](Raster& r) { r.circle({32, 32}, 9, Color{1, 0, 0, 1}); }},
        {"hills along the bottom and a sun", 90, 161,
         [](Raster& r) {
             r.circle({20, 20}, 12, Color{1, 1, 0, 0.8f});
             r.polygon({{0, 161}, {0, 120}, {45, 100}, {90, 130}, {90, 161}}, Color{0, 1, 0, 1});
         }},
        {"a faint texel in a corner", 40, 40, [](Raster& r) { r.roundedRect({39, 0}, {1, 1}, 0, Color{1, 1, 1, 0.1f}); }},
        {"a texel beside a tile's edge", 48, 48, [](Raster& r) { r.roundedRect({16, 5}, {1, 1}, 0, Color{1, 1, 1, 1}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Raster raster(c.width, c.height);
        c.paint(raster);
        const SpriteRef sprite = raster.toSprite(c.name);
        const TileCoverage coverage = TileCoverage::of(*sprite);
        expectCovers(*sprite, coverage);
        // One rectangle over the whole picture would satisfy expectCovers, so this is the check
        // that rejects it.
        EXPECT_LT(coverage.share(), 1.0f) << "clear tiles were kept";
    }
}

TEST(TileCoverageTest, ACoveredStripOfTilesIsOneRectangleAndAClearPictureNone) {
    Raster strip(64, 64);
    // Rows 20 to 27 show, 19 to 28 with the rim; on a grid of 16 that widens to 16 up to 32.
    strip.roundedRect({0, 20}, {64, 8}, 0, Color{0, 0, 1, 0.5f});
    const TileCoverage band = TileCoverage::of(*strip.toSprite("strip"), 16);
    ASSERT_EQ(band.rects().size(), 1u) << "one run of tiles a row, the same in both rows: one rectangle";
    EXPECT_EQ(band.rects()[0].x0, 0);
    EXPECT_EQ(band.rects()[0].x1, 64);
    EXPECT_EQ(band.rects()[0].y0, 16);
    EXPECT_EQ(band.rects()[0].y1, 32);

    const TileCoverage clear = TileCoverage::of(*Raster(50, 30).toSprite("clear"));
    EXPECT_TRUE(clear.rects().empty());
    EXPECT_EQ(clear.share(), 0.0f);
    // The size promises 64 texels but the list is empty, so indexing by width and height would run
    // past its end.
    const TileCoverage none = TileCoverage::of(Sprite{"broken", 8, 8, {}});
    EXPECT_TRUE(none.rects().empty()) << "a sprite without its pixels covers nothing";
}

}  // namespace
}  // namespace engine::test
