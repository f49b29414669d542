/*
 * Paints the game's icons in code: icon() picks a painter by enum value and turns its Raster into
 * a named sprite. The painters share the colours above them and build a shape in layers, later
 * calls covering earlier ones, so the order of drawing matters. Most white glyphs pass through
 * withShadow() as their last step. The frame alone skips Raster and computes its pixels itself,
 * because it needs an even rim round a curved corner.
 */
#include "engine/render/Raster.h"
#include "scenes/ArtParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

namespace huedrop::art::make {

namespace {
using engine::Color;
using engine::Raster;
using glm::vec2;

// The glyph coordinates below are written out for a 128-pixel canvas with its centre at 64, so
// changing this value alone would leave them off centre or cut off.
constexpr int size = 128;
constexpr float pi = std::numbers::pi_v<float>;
const Color white{1, 1, 1, 1};
const Color gold = Color::rgb255(255, 204, 58);
const Color goldDark = Color::rgb255(222, 132, 30);
const Color goldLight = Color::rgb255(255, 238, 150);
// Deep enough that a white number on the face, shine included, stands out at least 4.5:1.
const Color buttonFace = Color::rgb255(24, 100, 196);
const Color buttonLip = Color::rgb255(16, 64, 132);
const Color buttonShine = Color::rgb255(90, 160, 235);

// White glyphs get a soft dark halo so they stand out on any button or background.
Raster withShadow(const Raster& glyph, float strength = 0.28f) {
    // The shadow is a tinted copy laid 4 pixels lower, with the untouched glyph on top. The canvas
    // does not grow, so a glyph needs at least 4 clear pixels at the bottom: the lock's body ends
    // at 116 and its shadow at 120, inside the 128.
    Raster shadow = glyph;
    shadow.tintAll(Color{0.08f, 0.06f, 0.22f, strength});
    Raster out(glyph.width(), glyph.height());
    out.overlay(shadow, {0, 4});
    out.overlay(glyph);
    return out;
}

Raster starLit() {
    Raster r(size, size);
    // The dark star sits 4 pixels lower and shows as a lip under the gold one. The last gold star
    // covers the middle of the light one, leaving only a rim of it, widest at the top.
    r.star({64, 68}, 60, 29, 5, goldDark);
    r.star({64, 64}, 58, 28, 5, gold);
    r.star({64, 60}, 38, 18, 5, goldLight);
    r.star({64, 64}, 34, 16, 5, gold);
    r.circle({46, 46}, 7, Color{1, 1, 1, 0.75f});
    return r;
}

Raster starUnlit() {
    Raster r(size, size);
    // Both layers are translucent, so the background shows through an unearned star. The dark one
    // is larger, 58 against 50, and leaves an edge round the pale one.
    r.star({64, 66}, 58, 28, 5, Color{0.05f, 0.05f, 0.2f, 0.35f});
    r.star({64, 64}, 50, 24, 5, Color{1, 1, 1, 0.22f});
    return r;
}

Raster lock() {
    Raster r(size, size);
    r.ring({64, 52}, 26, 13, white);
    r.roundedRect({22, 52}, {84, 64}, 14, white);
    r.circle({64, 78}, 9, Color::rgb255(60, 60, 96));
    r.roundedRect({60, 80}, {8, 20}, 4, Color::rgb255(60, 60, 96));
    // The shackle's lower ends hide in the body.
    return withShadow(r);
}

Raster note(bool crossed) {
    Raster r(size, size);
    r.circle({40, 94}, 15, white);
    r.circle({90, 84}, 15, white);
    r.line({53, 94}, {53, 30}, 9, white);
    r.line({103, 84}, {103, 20}, 9, white);
    r.polygon({{49, 26}, {107, 14}, {107, 34}, {49, 46}}, white);
    if (crossed) {
        // The dark stroke goes first and is 6 wider, which leaves 3 pixels of dark on each side of
        // the white slash and parts it from the white note.
        r.line({20, 20}, {108, 108}, 16, Color::rgb255(60, 60, 96));
        r.line({20, 20}, {108, 108}, 10, white);
    }
    return withShadow(r);
}

Raster pause() {
    Raster r(size, size);
    r.roundedRect({32, 24}, {24, 80}, 10, white);
    r.roundedRect({72, 24}, {24, 80}, 10, white);
    return withShadow(r);
}

Raster restart() {
    Raster r(size, size);
    // Three quarters of a ring, open at the top right, with an arrowhead at its end.
    const vec2 c{64, 66};
    const float radius = 36;
    // Forty-eight straight strokes of 5.625 degrees each approximate the 270-degree arc. The pass
    // with i = 48 draws nothing.
    for (int i = 0; i <= 48; ++i) {
        const float a0 = -0.25f * pi + 1.5f * pi * float(i) / 48.0f;
        const float a1 = -0.25f * pi + 1.5f * pi * float(i + 1) / 48.0f;
        if (i < 48) r.line(c + radius * vec2(std::cos(a0), std::sin(a0)), c + radius * vec2(std::cos(a1), std::sin(a1)), 14, white);
    }
    // The same angle as a0 at i = 0, so the arrowhead sits on the arc's first point, about (89.5,
    // 40.5). Change both together.
    const float end = -0.25f * pi;
    const vec2 tip = c + radius * vec2(std::cos(end), std::sin(end));
    r.polygon({tip + vec2(-26, -12), tip + vec2(14, -22), tip + vec2(6, 20)}, white);
    return withShadow(r);
}

Raster menu() {
    Raster r(size, size);
    // The squares span 26 to 60 and 68 to 102, an 8-pixel gap with equal margins of 26.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) r.roundedRect({26.0f + 42.0f * float(i), 26.0f + 42.0f * float(j)}, {34, 34}, 9, white);
    return withShadow(r);
}

Raster next() {
    Raster r(size, size);
    r.polygon({{40, 22}, {104, 64}, {40, 106}}, white);
    r.circle({46, 30}, 6, white);
    return withShadow(r);
}

Raster tap() {
    Raster r(size, size);
    r.ring({64, 64}, 52, 6, Color{1, 1, 1, 0.45f});
    r.ring({64, 64}, 38, 7, Color{1, 1, 1, 0.7f});
    r.circle({64, 64}, 22, white);
    return withShadow(r, 0.2f);
}

Raster goal() {
    // A glowing dashed line: long and thin, drawn across every column.
    Raster r(2048, 32);
    r.roundedRect({0, 6}, {2048, 20}, 10, Color{1, 1, 1, 0.25f});
    // Sixty-four dashes at a pitch of 32 fill the 2048 pixels: each is 22 long with a gap of 10.
    for (int i = 0; i < 64; ++i) r.roundedRect({4.0f + 32.0f * float(i), 11}, {22, 10}, 5, white);
    return r;
}

Raster panel() {
    Raster r(96, 96);
    r.roundedRect({0, 0}, {96, 96}, 28, white);
    return r;
}

Raster button() {
    // A candy button: a face on a darker lip, with a soft shine on top.
    Raster r(96, 96);
    // The lip reaches down to 96 and the face only to 88, so 8 pixels of lip stay visible below.
    r.roundedRect({0, 6}, {96, 90}, 26, buttonLip);
    r.roundedRect({0, 0}, {96, 88}, 26, buttonFace);
    r.roundedRect({8, 6}, {80, 34}, 16, Color{buttonShine.r, buttonShine.g, buttonShine.b, 0.25f});
    return r;
}

// The rim of a rounded panel, its outer corner a little wider than the panel's
// own, so that laid a few pixels outside a card it rings it evenly.
engine::SpriteRef frame() {
    constexpr int side = 96;
    constexpr float outer = 31.0f, stroke = 5.0f;
    // Distance outside a rounded square (negative inside).
    auto outside = [](vec2 p, float inset, float radius) {
        const float half = side * 0.5f - inset;
        const vec2 q = glm::abs(p - vec2(side * 0.5f)) - vec2(half - radius);
        return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "frame.9";
    sprite->width = sprite->height = side;
    sprite->pixels.resize(std::size_t(side * side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            // Each factor is a coverage that ramps over one pixel at its edge: `in` is 1 inside
            // the outer outline, `out` is 1 outside the inner one, and their product is the band
            // between. Insetting by the stroke and shrinking the radius by as much keeps both
            // corner centres in one place, so the rim is 5 pixels thick round the corners too.
            // Halfway up the left side, columns 0 to 4 come out opaque and column 5 clear.
            const float in = std::clamp(0.5f - outside(p, 0.0f, outer), 0.0f, 1.0f);
            const float out = std::clamp(0.5f + outside(p, stroke, outer - stroke), 0.0f, 1.0f);
            const auto alpha = std::uint32_t(std::lround(in * out * 255.0f));
            // Alpha goes in the top byte. Clear pixels stay white as well, so interpolating
            // between neighbours changes the alpha but not the colour.
            sprite->pixels[std::size_t(y * side + x)] = 0x00ffffffu | (alpha << 24);
        }
    return sprite;
}

Raster dot() {
    Raster r(32, 32);
    r.circle({16, 16}, 14, white);
    return r;
}

// A soft upright glow, brightest in the middle and fading to nothing at every edge.
Raster glow() {
    Raster r(32, 128);
    // Eight faint rectangles nest about the centre (16, 64), from 28 x 120 down to 7 x 50. Opacity
    // builds up where they overlap.
    for (int i = 0; i < 8; ++i) {
        const float k = float(i) / 8.0f;
        r.roundedRect({2.0f + 12.0f * k, 4.0f + 40.0f * k}, {28.0f - 24.0f * k, 120.0f - 80.0f * k}, 14.0f * (1.0f - k) + 2.0f,
                      Color{1, 1, 1, 0.09f});
    }
    return r;
}

// A round puff of dust, soft at the rim.
Raster puff() {
    Raster r(64, 64);
    // The radii fall from 30 to 7.5, so the middle lies under all six discs and the rim under one.
    for (int i = 0; i < 6; ++i) r.circle({32, 32}, 30.0f - 4.5f * float(i), Color{1, 1, 1, 0.16f});
    return r;
}

Raster gear() {
    Raster r(size, size);
    const vec2 c{64, 64};
    constexpr int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        const float a = 2.0f * pi * float(i) / teeth;
        const vec2 along{std::cos(a), std::sin(a)}, across{-along.y, along.x};
        // A tooth tapers from 24 wide at radius 34 to 18 at radius 54; `across` is `along` turned
        // a quarter.
        r.polygon({c + 34.0f * along - 12.0f * across, c + 54.0f * along - 9.0f * across, c + 54.0f * along + 9.0f * across,
                   c + 34.0f * along + 12.0f * across},
                  white);
    }
    r.ring(c, 28, 22, white);
    return withShadow(r);
}

Raster cross() {
    Raster r(size, size);
    r.line({34, 34}, {94, 94}, 16, white);
    r.line({94, 34}, {34, 94}, 16, white);
    return withShadow(r);
}

Raster whiteSquare() {
    Raster r(4, 4);
    r.roundedRect({0, 0}, {4, 4}, 0, white);
    return r;
}
}  // namespace

// Paints afresh on each call and keeps nothing. The switch has no default: White, or a value
// without a case, ends at the white square below it.
engine::SpriteRef icon(Icon which) {
    switch (which) {
    case Icon::StarLit: return starLit().toSprite("star lit");
    case Icon::StarUnlit: return starUnlit().toSprite("star unlit");
    case Icon::Lock: return lock().toSprite("lock");
    case Icon::MusicOn: return note(false).toSprite("music on");
    case Icon::MusicOff: return note(true).toSprite("music off");
    case Icon::Pause: return pause().toSprite("pause");
    case Icon::Restart: return restart().toSprite("restart");
    case Icon::Menu: return menu().toSprite("menu");
    case Icon::Next: return next().toSprite("next");
    case Icon::Tap: return tap().toSprite("tap");
    case Icon::Goal: return goal().toSprite("goal");
    // Nine-slices: corners keep their shape at any size.
    case Icon::Panel: return panel().toSprite("panel.9");
    case Icon::Button: return button().toSprite("button.9");
    case Icon::Dot: return dot().toSprite("dot");
    case Icon::Glow: return glow().toSprite("glow");
    case Icon::Puff: return puff().toSprite("puff");
    case Icon::Gear: return gear().toSprite("gear");
    case Icon::Close: return cross().toSprite("close");
    case Icon::Frame: return frame();
    case Icon::White: break;
    }
    return whiteSquare().toSprite("white");
}

}  // namespace huedrop::art::make
