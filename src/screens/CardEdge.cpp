#include "screens/CardEdge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace huedrop {

namespace {

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float luminance(engine::Color c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }

engine::Color pixel(const engine::Sprite& sprite, int x, int y, engine::Color tint) {
    const std::uint32_t p = sprite.pixels[std::size_t(y * sprite.width + x)];
    return {float(p & 0xffu) / 255.0f * tint.r, float((p >> 8) & 0xffu) / 255.0f * tint.g, float((p >> 16) & 0xffu) / 255.0f * tint.b,
            1.0f};
}

}  // namespace

float CardEdge::contrast(engine::Color a, engine::Color b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

float CardEdge::lowestContrast(engine::Color colour, const engine::Sprite& background, engine::Color tint, glm::vec4 area) {
    if (background.width <= 0 || background.height <= 0 ||
        background.pixels.size() < std::size_t(background.width) * std::size_t(background.height))
        return contrast(colour, tint);
    // Every sprite pixel the area touches (the picture is filtered up, so its pixels are what shows).
    auto span = [](float from, float to, int n) {
        const int lo = std::clamp(int(std::floor(std::min(from, to) * float(n))), 0, n - 1);
        const int hi = std::clamp(int(std::ceil(std::max(from, to) * float(n))) - 1, lo, n - 1);
        return std::pair{lo, hi};
    };
    const auto [x0, x1] = span(area.x, area.x + area.z, background.width);
    const auto [y0, y1] = span(area.y, area.y + area.w, background.height);
    float lowest = 21.0f;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) lowest = std::min(lowest, contrast(colour, pixel(background, x, y, tint)));
    return lowest;
}

engine::Color CardEdge::over(const engine::Sprite& background, engine::Color tint, glm::vec4 area) {
    return lowestContrast(dark, background, tint, area) >= lowestContrast(light, background, tint, area) ? dark : light;
}

}  // namespace huedrop
