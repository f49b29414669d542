#include "screens/CardEdge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace huedrop {

namespace {

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float luminance(engine::Color c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }

// The menu measures thousands of pixels on every turn of the carousel: a table
// of the sRGB curve, fine enough that its steps are far below a byte's, spares
// it a power a channel.
constexpr int steps = 4096;
float linearOf(float c) {
    static const auto table = [] {
        std::array<float, steps> t{};
        for (int i = 0; i < steps; ++i) t[std::size_t(i)] = linear(float(i) / float(steps - 1));
        return t;
    }();
    return table[std::size_t(std::clamp(int(std::lround(c * float(steps - 1))), 0, steps - 1))];
}

float ratio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

// The lowest contrast of each of the luminances against the background's pixels behind the area.
template <std::size_t N>
std::array<float, N> lowestBehind(const std::array<float, N>& ls, const engine::Sprite& background, engine::Color tint, glm::vec4 area) {
    auto span = [](float from, float to, int n) {
        const int lo = std::clamp(int(std::floor(std::min(from, to) * float(n))), 0, n - 1);
        const int hi = std::clamp(int(std::ceil(std::max(from, to) * float(n))) - 1, lo, n - 1);
        return std::pair{lo, hi};
    };
    const auto [x0, x1] = span(area.x, area.x + area.z, background.width);
    const auto [y0, y1] = span(area.y, area.y + area.w, background.height);
    std::array<float, N> lowest;
    lowest.fill(21.0f);
    // Every sprite pixel the area touches: the picture is filtered up, so its pixels are what shows.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const std::uint32_t p = background.pixels[std::size_t(y) * std::size_t(background.width) + std::size_t(x)];
            const float behind = 0.2126f * linearOf(float(p & 0xffu) / 255.0f * tint.r) +
                                 0.7152f * linearOf(float((p >> 8) & 0xffu) / 255.0f * tint.g) +
                                 0.0722f * linearOf(float((p >> 16) & 0xffu) / 255.0f * tint.b);
            for (std::size_t i = 0; i < N; ++i) lowest[i] = std::min(lowest[i], ratio(ls[i], behind));
        }
    return lowest;
}

bool usable(const engine::Sprite& s) {
    return s.width > 0 && s.height > 0 && s.pixels.size() >= std::size_t(s.width) * std::size_t(s.height);
}

}  // namespace

float CardEdge::contrast(engine::Color a, engine::Color b) { return ratio(luminance(a), luminance(b)); }

float CardEdge::lowestContrast(engine::Color colour, const engine::Sprite& background, engine::Color tint, glm::vec4 area) {
    if (!usable(background)) return contrast(colour, tint);
    return lowestBehind(std::array{luminance(colour)}, background, tint, area)[0];
}

engine::Color CardEdge::over(const engine::Sprite& background, engine::Color tint, glm::vec4 area) {
    if (!usable(background)) return contrast(dark, tint) >= contrast(light, tint) ? dark : light;
    const auto [againstDark, againstLight] = lowestBehind(std::array{luminance(dark), luminance(light)}, background, tint, area);
    return againstDark >= againstLight ? dark : light;
}

}  // namespace huedrop
