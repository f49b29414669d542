/*
 * Checks premultiplying and halving of packed pixels against the same sums done plainly, one
 * channel at a time, in integers. Wrong channels are counted and the count is compared with zero,
 * so a broken routine gives one failure instead of thousands.
 */
#include "engine/render/Mipmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace engine::test {
namespace {

// Channel 0 is the lowest byte and 3, the alpha, the highest: channel 1 of 0x80402010 is 0x20.
std::uint32_t channel(std::uint32_t p, int c) { return (p >> (8 * c)) & 0xffu; }

TEST(MipmapsTest, EveryColourAtEveryAlphaIsMultipliedAndRounded) {
    std::vector<std::uint32_t> pixels;
    // Inverting c or flipping some of its bits still runs through all 256 values, so each colour
    // channel meets every alpha, with a different value in each channel at once.
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t c = 0; c < 256; ++c) pixels.push_back(c | ((255 - c) << 8) | ((c ^ 0x5au) << 16) | (a << 24));
    const std::vector<std::uint32_t> out = Mipmaps::premultiplied(pixels.data(), pixels.size());
    ASSERT_EQ(out.size(), pixels.size());
    int wrong = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t a = pixels[i] >> 24;
        // Adding 127 rounds to the nearest: colour 3 at alpha 128 gives 384, and (384 + 127) / 255
        // is 2, where plain division gives 1.
        for (int c = 0; c < 3; ++c) wrong += channel(out[i], c) != (channel(pixels[i], c) * a + 127) / 255;
        wrong += channel(out[i], 3) != a;
    }
    EXPECT_EQ(wrong, 0);
}

// Each pixel of the next level is the rounded mean of its 2 x 2 pixels, the last
// row and column standing in for those past the edge.
TEST(MipmapsTest, AHalvedLevelIsTheRoundedMeanOfEachTwoByTwo) {
    std::mt19937 random(7);
    struct Size { int w, h; };
    for (const Size size : {Size{1, 1}, Size{1, 4}, Size{5, 3}, Size{7, 7}, Size{64, 32}}) {
        for (const bool white : {false, true}) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + (white ? " white" : " random"));
            std::vector<std::uint32_t> level(std::size_t(size.w * size.h));
            // White gives the largest sum, 4 * 255 = 1020, where a carry into the neighbouring
            // channel would show.
            for (std::uint32_t& p : level) p = white ? 0xffffffffu : std::uint32_t(random());
            const int nw = std::max(1, size.w / 2), nh = std::max(1, size.h / 2);
            const std::vector<std::uint32_t> out = Mipmaps::halve(level, size.w, size.h, nw, nh);
            ASSERT_EQ(out.size(), std::size_t(nw * nh));
            int wrong = 0;
            for (int y = 0; y < nh; ++y)
                for (int x = 0; x < nw; ++x) {
                    // The clamp acts only where a side is 1: a 1 x 4 level reads column 0 twice. A
                    // width of 5 halves to 2, which reads columns 0 to 3 and leaves out the last.
                    auto at = [&](int px, int py) {
                        return level[std::size_t(std::min(size.h - 1, py) * size.w + std::min(size.w - 1, px))];
                    };
                    for (int c = 0; c < 4; ++c) {
                        const std::uint32_t sum = channel(at(2 * x, 2 * y), c) + channel(at(2 * x + 1, 2 * y), c) +
                                                  channel(at(2 * x, 2 * y + 1), c) + channel(at(2 * x + 1, 2 * y + 1), c);
                        wrong += channel(out[std::size_t(y * nw + x)], c) != (sum + 2) / 4;
                    }
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

}  // namespace
}  // namespace engine::test
