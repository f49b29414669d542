#include "engine/render/Mipmaps.h"

#include <algorithm>

namespace engine {

namespace {
// Two 8-bit channels of a pixel at a time, each in its own 16-bit lane: red and
// blue, then green and alpha. No lane's arithmetic below reaches past 16 bits.
constexpr std::uint32_t lanes = 0x00ff00ffu;
}  // namespace

std::vector<std::uint32_t> Mipmaps::premultiplied(const std::uint32_t* pixels, std::size_t count) {
    std::vector<std::uint32_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        const std::uint32_t a = p >> 24;
        // Each channel c becomes round(c * a / 255), as (c * a + 127) / 255 gives it:
        // with v = c * a + 128, that is (v + v / 256) / 256, at most 65,407 in a lane.
        std::uint32_t rb = (p & lanes) * a + 0x00800080u;
        rb = ((rb + ((rb >> 8) & lanes)) >> 8) & lanes;
        std::uint32_t g = ((p >> 8) & 0xffu) * a + 0x80u;
        g = (g + (g >> 8)) >> 8;
        out[i] = rb | (g << 8) | (a << 24);
    }
    return out;
}

std::vector<std::uint32_t> Mipmaps::halve(const std::vector<std::uint32_t>& src, int w, int h, int nw, int nh) {
    std::vector<std::uint32_t> out(std::size_t(nw) * std::size_t(nh));
    for (int y = 0; y < nh; ++y) {
        const std::uint32_t* row0 = src.data() + std::size_t(std::min(h - 1, 2 * y)) * std::size_t(w);
        const std::uint32_t* row1 = src.data() + std::size_t(std::min(h - 1, 2 * y + 1)) * std::size_t(w);
        std::uint32_t* to = out.data() + std::size_t(y) * std::size_t(nw);
        for (int x = 0; x < nw; ++x) {
            const int x0 = std::min(w - 1, 2 * x), x1 = std::min(w - 1, 2 * x + 1);
            const std::uint32_t p0 = row0[x0], p1 = row0[x1], p2 = row1[x0], p3 = row1[x1];
            // Each channel the mean of four, rounded: (sum + 2) / 4, a sum of at most 1,022 in a lane.
            const std::uint32_t rb = (p0 & lanes) + (p1 & lanes) + (p2 & lanes) + (p3 & lanes) + 0x00020002u;
            const std::uint32_t ga = ((p0 >> 8) & lanes) + ((p1 >> 8) & lanes) + ((p2 >> 8) & lanes) + ((p3 >> 8) & lanes) + 0x00020002u;
            to[x] = ((rb >> 2) & lanes) | (((ga >> 2) & lanes) << 8);
        }
    }
    return out;
}

}  // namespace engine
