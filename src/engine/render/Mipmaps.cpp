/*
 * Prepares texture levels on the CPU: premultiplied() converts straight-alpha pixels, and halve()
 * averages one such level into the next smaller one. Both work on four 8-bit channels packed in a
 * word, with alpha in the top byte.
 */
#include "engine/render/Mipmaps.h"

#include <algorithm>

namespace engine {

std::vector<std::uint32_t> Mipmaps::premultiplied(const std::uint32_t* pixels, std::size_t count) {
    std::vector<std::uint32_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        const std::uint32_t a = p >> 24;
        // Adding 127 rounds to the nearest value: 3 at alpha 128 is 1.506 and becomes 2. Full
        // alpha leaves the colour unchanged.
        auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        out[i] = mul(p & 0xff) | (mul((p >> 8) & 0xff) << 8) | (mul((p >> 16) & 0xff) << 16) | (a << 24);
    }
    return out;
}

std::vector<std::uint32_t> Mipmaps::halve(const std::vector<std::uint32_t>& src, int w, int h, int nw, int nh) {
    std::vector<std::uint32_t> out(std::size_t(nw) * std::size_t(nh));
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) {
            // The clamp keeps reads inside a level whose side is already 1: there both samples are
            // column 0, which counts twice.
            const int x0 = std::min(w - 1, 2 * x), x1 = std::min(w - 1, 2 * x + 1);
            const int y0 = std::min(h - 1, 2 * y), y1 = std::min(h - 1, 2 * y + 1);
            const std::uint32_t p[4] = {src[std::size_t(y0 * w + x0)], src[std::size_t(y0 * w + x1)],
                                        src[std::size_t(y1 * w + x0)], src[std::size_t(y1 * w + x1)]};
            std::uint32_t result = 0;
            for (int c = 0; c < 4; ++c) {
                std::uint32_t sum = 0;
                for (std::uint32_t v : p) sum += (v >> (8 * c)) & 0xff;
                result |= ((sum + 2) / 4) << (8 * c);
            }
            out[std::size_t(y * nw + x)] = result;
        }
    return out;
}

}  // namespace engine
