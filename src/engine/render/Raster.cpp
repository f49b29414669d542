/*
 * Paints shapes by measuring, at the centre of each pixel in a shape's box, the signed distance to
 * its edge, then turning that into coverage and laying the colour over what is there. The shapes
 * go through paint and blend and differ in their distance formula, while verticalGradient blends
 * whole rows directly. Pixels stay premultiplied between calls, and at and toSprite divide the
 * alpha out again. Pixel memory comes from pixelsFor and goes back through letGo, which keep a
 * small stock for each thread while a Raster::Reuse is alive.
 */
#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Coverage of a pixel from a signed distance (negative inside), one pixel of feather.
float coverageOf(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // The nearest point is held between the two ends, which is what gives line() its round caps. A
    // segment of no length would divide by zero, so it counts as the single point a.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}
}  // namespace

namespace {
// The pixel memory a thread has let go while it reuses it (Raster::Reuse): a
// picture's painting holds a few rasters at once (a glyph, its shadow, the two laid together).
struct Spares {
    // How many Reuse objects are alive on this thread; they may nest, and the stock lasts until
    // the outermost ends.
    int reusing = 0;
    std::vector<std::vector<glm::vec4>> kept;
};
// One stock per thread, so no lock is needed. A raster destroyed on another thread leaves its
// memory to that thread's stock.
thread_local Spares spares;
constexpr std::size_t sparesKept = 4;

std::vector<glm::vec4> pixelsFor(std::size_t count) {
    auto& kept = spares.kept;
    // Best fit: the smallest kept block that is large enough, so that big blocks remain for big
    // pictures.
    auto best = kept.end();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->capacity() >= count && (best == kept.end() || it->capacity() < best->capacity())) best = it;
    if (best == kept.end()) return std::vector<glm::vec4>(count, glm::vec4(0.0f));
    std::vector<glm::vec4> pixels = std::move(*best);
    kept.erase(best);
    // The block still holds an old picture, so it is cleared to transparent; within its capacity
    // this allocates nothing.
    pixels.assign(count, glm::vec4(0.0f));
    return pixels;
}

void letGo(std::vector<glm::vec4>&& pixels) {
    // Returning early leaves the memory with the caller's vector, which frees it as usual. A
    // capacity of zero is what a moved-from raster has.
    if (spares.reusing == 0 || pixels.capacity() == 0) return;
    auto& kept = spares.kept;
    if (kept.size() >= sparesKept) {
        // The smallest goes: a larger one serves more of the pictures to come.
        auto smallest = std::min_element(kept.begin(), kept.end(),
                                         [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
        if (smallest->capacity() >= pixels.capacity()) return;
        kept.erase(smallest);
    }
    kept.push_back(std::move(pixels));
}
}  // namespace

Raster::Reuse::Reuse() { ++spares.reusing; }

Raster::Reuse::~Reuse() {
    if (--spares.reusing == 0) spares.kept.clear();
}

// Sizes below 1 become 1, so there is at least one pixel and at() has something to clamp to. The
// product is taken in size_t because two large ints could overflow.
Raster::Raster(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(pixelsFor(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_))) {}

Raster::Raster(const Raster& other)
    : width_(other.width_), height_(other.height_), pixels_(pixelsFor(other.pixels_.size())) {
    std::copy(other.pixels_.begin(), other.pixels_.end(), pixels_.begin());
}

Raster& Raster::operator=(const Raster& other) {
    if (this == &other) return *this;
    width_ = other.width_;
    height_ = other.height_;
    // A block that is large enough is kept and overwritten. Otherwise the old one is let go first,
    // so that it can join the stock before a larger one is sought.
    if (pixels_.capacity() < other.pixels_.size()) {
        letGo(std::move(pixels_));
        pixels_ = pixelsFor(other.pixels_.size());
    }
    pixels_.assign(other.pixels_.begin(), other.pixels_.end());
    return *this;
}

Raster::~Raster() { letGo(std::move(pixels_)); }

// x and y are not checked, so callers must stay inside the picture. With alpha 0.8 and coverage
// 0.5, a is 0.4 and 0.6 of the old pixel remains.
void Raster::blend(int x, int y, Color color, float coverage) {
    if (coverage <= 0.0f) return;
    const float a = color.a * coverage;
    glm::vec4& dst = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    dst = glm::vec4(color.r * a, color.g * a, color.b * a, a) + dst * (1.0f - a);
}

template <class Coverage>
void Raster::paint(glm::vec2 lo, glm::vec2 hi, Color color, Coverage coverage) {
    // The box grows by a pixel on each side to take in the soft edge, then is cut to the picture,
    // so shapes may lie partly or wholly outside it.
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)) - 1);
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(hi.x)) + 1);
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(hi.y)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) blend(x, y, color, coverage(glm::vec2(float(x) + 0.5f, float(y) + 0.5f)));
}

void Raster::verticalGradient(const std::vector<Color>& stops) {
    if (stops.empty()) return;
    for (int y = 0; y < height_; ++y) {
        const float t = height_ > 1 ? float(y) / float(height_ - 1) : 0.0f;
        // Three stops over 101 rows: row 75 gives t = 0.75 and f = 1.5, halfway from stop 1 to
        // stop 2. The last row gives f = 2, where both indices are held at stop 2.
        const float f = t * float(stops.size() - 1);
        const std::size_t i = std::min(stops.size() - 1, static_cast<std::size_t>(f));
        const std::size_t j = std::min(stops.size() - 1, i + 1);
        // Smoothstep between stops so the bands do not show.
        float u = f - float(i);
        u = u * u * (3.0f - 2.0f * u);
        const Color& a = stops[i];
        const Color& b = stops[j];
        const Color c{a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
        for (int x = 0; x < width_; ++x) blend(x, y, c, 1.0f);
    }
}

void Raster::circle(glm::vec2 centre, float radius, Color color) {
    paint(centre - radius, centre + radius, color,
          [&](glm::vec2 p) { return coverageOf(glm::length(p - centre) - radius); });
}

void Raster::ring(glm::vec2 centre, float radius, float stroke, Color color) {
    // The distance is taken from the middle of the stroke: radius 10 with stroke 4 covers 8 to 12
    // from the centre.
    const float half = stroke * 0.5f;
    paint(centre - radius - half, centre + radius + half, color,
          [&](glm::vec2 p) { return coverageOf(std::abs(glm::length(p - centre) - radius) - half); });
}

void Raster::crescent(glm::vec2 centre, float radius, glm::vec2 cutCentre, float cutRadius, Color color) {
    paint(centre - radius, centre + radius, color, [&](glm::vec2 p) {
        // The larger of two distances is the overlap of two shapes: inside the disc and outside
        // the cut.
        return coverageOf(std::max(glm::length(p - centre) - radius, cutRadius - glm::length(p - cutCentre)));
    });
}

void Raster::roundedRect(glm::vec2 topLeft, glm::vec2 size, float radius, Color color) {
    const glm::vec2 half = size * 0.5f;
    const glm::vec2 centre = topLeft + half;
    // Corners cannot exceed half the shorter side: a 40 by 20 box asked for radius 50 gets 10, a
    // pill.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    paint(topLeft, topLeft + size, color, [&](glm::vec2 p) {
        // Folds the four corners into one and measures from a box shrunk by the radius. For 40 by
        // 20 with radius 4, a point 20 right of the centre gives q = (4, -6), so outside is 4,
        // inside is 0 and the distance is 0: right on the edge.
        const glm::vec2 q = glm::abs(p - centre) - half + radius;
        const float outside = glm::length(glm::max(q, glm::vec2(0.0f)));
        const float inside = std::min(std::max(q.x, q.y), 0.0f);
        return coverageOf(outside + inside - radius);
    });
}

void Raster::polygon(const std::vector<glm::vec2>& points, Color color) {
    if (points.size() < 3) return;
    glm::vec2 lo = points.front(), hi = points.front();
    for (const glm::vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    paint(lo, hi, color, [&](glm::vec2 p) {
        float nearest = 1e9f;
        int winding = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const glm::vec2 a = points[i];
            const glm::vec2 b = points[(i + 1) % points.size()];
            nearest = std::min(nearest, segmentDistance(p, a, b));
            const float cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            // Counts the edges to the right of p that cross its height, upward and downward ones
            // with opposite signs. One end is included and the other is not, so a corner shared by
            // two edges is not counted twice, and level edges are not counted.
            if (a.y <= p.y) {
                if (b.y > p.y && cross > 0) ++winding;
            } else if (b.y <= p.y && cross < 0) {
                --winding;
            }
        }
        return coverageOf(winding != 0 ? -nearest : nearest);
    });
}

void Raster::line(glm::vec2 from, glm::vec2 to, float width, Color color) {
    const float half = width * 0.5f;
    paint(glm::min(from, to) - half, glm::max(from, to) + half, color,
          [&](glm::vec2 p) { return coverageOf(segmentDistance(p, from, to) - half); });
}

std::vector<glm::vec2> Raster::starPoints(glm::vec2 centre, float outer, float inner, int points, float rotation) {
    std::vector<glm::vec2> out;
    // Outer and inner points alternate, so 5 tips make 10 points 36 degrees apart. The cosine is
    // negated because y grows downwards, which puts angle 0 at the top.
    const int n = std::max(2, points);
    for (int i = 0; i < 2 * n; ++i) {
        const float angle = rotation + float(i) * std::numbers::pi_v<float> / float(n);
        const float r = (i % 2 == 0) ? outer : inner;
        out.push_back(centre + glm::vec2(std::sin(angle), -std::cos(angle)) * r);
    }
    return out;
}

void Raster::star(glm::vec2 centre, float outer, float inner, int points, Color color, float rotation) {
    polygon(starPoints(centre, outer, inner, points, rotation), color);
}

void Raster::tintAll(Color color) {
    for (glm::vec4& p : pixels_) {
        // The new colour's alpha scales the old one: 0.5 under a tint of 0.4 becomes 0.2.
        // Unpainted pixels stay transparent.
        const float a = p.a * color.a;
        p = glm::vec4(color.r * a, color.g * a, color.b * a, a);
    }
}

void Raster::overlay(const Raster& other, glm::ivec2 offset) {
    for (int y = 0; y < height_; ++y) {
        // With an offset of 3, row 5 here reads row 2 of the other. Rows and columns that fall
        // outside the other raster are skipped, so differing sizes work too.
        const int sy = y - offset.y;
        if (sy < 0 || sy >= other.height_) continue;
        for (int x = 0; x < width_; ++x) {
            const int sx = x - offset.x;
            if (sx < 0 || sx >= other.width_) continue;
            const glm::vec4 src = other.pixels_[std::size_t(sy) * std::size_t(other.width_) + std::size_t(sx)];
            glm::vec4& dst = pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
            dst = src + dst * (1.0f - src.a);
        }
    }
}

Color Raster::at(int x, int y) const {
    // Coordinates outside the picture read the nearest edge pixel.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const glm::vec4 p = pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
    if (p.a <= 0.0f) return {0, 0, 0, 0};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

SpriteRef Raster::toSprite(std::string name) const {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->width = width_;
    sprite->height = height_;
    sprite->pixels.resize(pixels_.size());
    // Adding a half rounds to nearest, so 0.5 becomes 128. The unsigned result lets alpha be
    // shifted into the top byte without overflowing an int; red sits in the lowest byte.
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const glm::vec4 p = pixels_[i];
        const float inv = p.a > 0.0f ? 1.0f / p.a : 0.0f;
        sprite->pixels[i] = byte(p.r * inv) | (byte(p.g * inv) << 8) | (byte(p.b * inv) << 16) | (byte(p.a) << 24);
    }
    return sprite;
}

}  // namespace engine
