/*
 * Paints the two pictures of each of the four themes: background() a small three-colour gradient,
 * decoration() the scenery. Both reduce the theme number to 0 to 3 in the same way, so the two
 * always belong together. The scenery painters draw their random positions from a Scatter with a
 * fixed seed, which makes the number and order of draws part of the picture.
 */
#include "engine/render/Raster.h"
#include "scenes/ArtParts.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace huedrop::art::make {

namespace {
using engine::Color;
using engine::Raster;
using glm::vec2;

// Backgrounds are smooth gradients: a low resolution, filtered up, looks the same.
constexpr int backgroundWidth = 135, backgroundHeight = 240;
// The same 9:16 shape as the background, so both fit the same area. The scenery's coordinates are
// literals in this 360 x 640 space.
constexpr int decorationWidth = 360, decorationHeight = 640;
constexpr float pi = std::numbers::pi_v<float>;

// The colour channels run from 0 to 255, but alpha from 0 to 1.
Color rgb(int r, int g, int b, float a = 1.0f) {
    Color c = Color::rgb255(r, g, b);
    c.a = a;
    return c;
}

// Group 0 mint meadow, 1 peach sunset, 2 lilac dream, 3 starry night.
const std::array<std::array<Color, 3>, 4> gradients{{
    {rgb(132, 226, 190), rgb(86, 200, 170), rgb(46, 156, 150)},
    {rgb(255, 204, 140), rgb(255, 150, 128), rgb(226, 104, 140)},
    {rgb(236, 170, 236), rgb(184, 136, 232), rgb(128, 104, 214)},
    {rgb(92, 86, 196), rgb(60, 56, 150), rgb(32, 30, 92)},
}};

// Scatter that looks random but is the same every run.
struct Scatter {
    std::uint32_t state;
    float next() {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so the result stays below 1 and never rounds up
        // to it.
        return float(state >> 8) / float(1u << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

// Offsets and radii are multiples of s, so a cloud spans about 3 * s: with s 34, some 102 pixels.
void cloud(Raster& r, vec2 at, float s, Color c) {
    r.circle(at + vec2(-0.9f, 0.15f) * s, 0.55f * s, c);
    r.circle(at + vec2(0.0f, -0.2f) * s, 0.8f * s, c);
    r.circle(at + vec2(0.95f, 0.1f) * s, 0.6f * s, c);
    r.roundedRect(at + vec2(-1.4f, 0.05f) * s, vec2(2.9f, 0.7f) * s, 0.35f * s, c);
}

void meadow(Raster& r) {
    const Color haze{1, 1, 1, 0.55f};
    cloud(r, {70, 110}, 34, haze);
    cloud(r, {280, 70}, 26, haze);
    cloud(r, {250, 230}, 20, Color{1, 1, 1, 0.35f});
    // Rolling hills along the bottom, far ones paler.
    r.circle({40, 760}, 230, rgb(40, 150, 110, 0.35f));
    // The hills' centres lie below the bottom edge at 640, so only their tops show; this one
    // crests at 790 - 250 = 540.
    r.circle({330, 790}, 250, rgb(30, 130, 100, 0.4f));
    r.circle({180, 880}, 300, rgb(20, 110, 90, 0.45f));
    Scatter s{7};
    for (int i = 0; i < 14; ++i) {
        // Braces evaluate their arguments from left to right, so x is drawn before y. With
        // parentheses the order would be up to the compiler, and the scatter could differ between
        // builds.
        const vec2 p{s.range(10, 350), s.range(560, 630)};
        r.circle(p, s.range(3, 6), i % 2 ? rgb(255, 240, 140, 0.8f) : rgb(255, 255, 255, 0.75f));
    }
}

void sunset(Raster& r) {
    r.circle({290, 120}, 70, rgb(255, 246, 200, 0.3f));
    r.circle({290, 120}, 50, rgb(255, 250, 220, 0.4f));
    Scatter s{11};
    for (int i = 0; i < 18; ++i) {
        const vec2 p{s.range(0, 360), s.range(180, 640)};
        // Drawn before the branch, so discs and rings use up the same amount of the sequence.
        const float radius = s.range(6, 22);
        if (i % 3 == 0) r.circle(p, radius, Color{1, 1, 1, 0.18f});
        else r.ring(p, radius, 3, Color{1, 1, 1, 0.3f});
    }
    cloud(r, {80, 200}, 24, Color{1, 1, 1, 0.3f});
}

void lilac(Raster& r) {
    Scatter s{23};
    const Color tones[] = {rgb(255, 255, 255, 0.35f), rgb(255, 214, 250, 0.45f), rgb(190, 240, 255, 0.4f),
                           rgb(255, 240, 170, 0.45f)};
    for (int i = 0; i < 34; ++i) {
        const vec2 p{s.range(0, 360), s.range(0, 640)};
        const float k = s.range(5, 12);
        // Half a turn is enough, because a stroke looks the same when turned by 180 degrees.
        const float a = s.range(0, pi);
        const vec2 d{std::cos(a) * k, std::sin(a) * k};
        const Color c = tones[i % 4];
        // Every fourth mark is a star and takes the last tone, so the yellow never appears on a
        // stroke.
        if (i % 4 == 3) r.star(p, k * 1.1f, k * 0.45f, 4, c, a);
        else r.line(p - d, p + d, k * 0.7f, c);
    }
    r.circle({60, 560}, 90, Color{1, 1, 1, 0.08f});
    r.circle({320, 160}, 120, Color{1, 1, 1, 0.07f});
}

void night(Raster& r) {
    // A crescent moon: a bright disc with a disc of the sky's colour over it.
    r.crescent({82, 100}, 44, {104, 86}, 40, rgb(255, 246, 200, 0.95f));
    Scatter s{5};
    for (int i = 0; i < 60; ++i) {
        const vec2 p{s.range(0, 360), s.range(0, 640)};
        // Keeps stars off the moon. A skipped star uses two draws instead of four, so moving or
        // resizing this zone also rearranges the stars after it.
        if (glm::length(p - vec2(90, 96)) < 60) continue;
        const float k = s.range(1.2f, 3.2f);
        r.circle(p, k, Color{1, 1, 1, s.range(0.4f, 0.9f)});
        if (i % 7 == 0) r.star(p, k * 4.0f, k * 0.8f, 4, Color{1, 1, 1, 0.8f});
    }
    r.circle({300, 700}, 260, rgb(120, 110, 230, 0.18f));
}
}  // namespace

engine::SpriteRef background(int theme) {
    // The second step lifts the negative remainder C++ gives for a negative theme: -1 becomes 3,
    // and 5 becomes 1.
    const int t = ((theme % 4) + 4) % 4;
    Raster r(backgroundWidth, backgroundHeight);
    const auto& g = gradients[std::size_t(t)];
    r.verticalGradient({g[0], g[1], g[2]});
    return r.toSprite("background " + std::to_string(t));
}

engine::SpriteRef decoration(int theme) {
    const int t = ((theme % 4) + 4) % 4;
    Raster r(decorationWidth, decorationHeight);
    switch (t) {
    case 0: meadow(r); break;
    case 1: sunset(r); break;
    case 2: lilac(r); break;
    // After the wrap only 3 can arrive here.
    default: night(r); break;
    }
    return r.toSprite("decoration " + std::to_string(t));
}

}  // namespace huedrop::art::make
