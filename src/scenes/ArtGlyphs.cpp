#include "engine/render/Raster.h"
#include "scenes/ArtParts.h"

#include <array>

namespace huedrop::art::make {

namespace {
using engine::Color;
using engine::Raster;
using glm::vec2;

// Each mark has a square of the sheet that covers the whole front face; the
// bevel takes its outer 13 %, so every mark keeps inside the flat middle. At
// the smallest block on a 540 x 960 screen (about 41 pixels) a mark is some
// 16 to 20 pixels across. The marks' clear borders keep them apart at every
// mipmap level.
constexpr float size = 128;

// A dark mark on the light bodies, a light one on the dark: the shape reads by
// its lightness against the body, which every kind of colour vision keeps. The
// three shapes share little when laid over one another (an outline, a solid
// and a cross), so none is taken for another at a small size.
void ring(Raster& r, vec2 at) { r.ring(at + vec2(64, 64), 24, 14, Color::rgb255(24, 46, 104)); }

void triangle(Raster& r, vec2 at) {
    // Centred on its centre of mass, as the eye centres it.
    r.polygon({at + vec2(64, 25), at + vec2(98, 84), at + vec2(30, 84)}, Color::rgb255(255, 238, 244));
}

void cross(Raster& r, vec2 at) {
    const Color brown = Color::rgb255(104, 52, 8);
    r.roundedRect(at + vec2(56, 32), {16, 64}, 4, brown);
    r.roundedRect(at + vec2(32, 56), {64, 16}, 4, brown);
}

// The stone is no colour of the game and carries no shape: a cross-hatch
// held by four rivets, a texture where the colours have a sign.
void hatch(Raster& r, vec2 at) {
    const Color light = Color::rgb255(172, 162, 150);
    constexpr float lo = 38, hi = 90;  // the hatched square
    for (float c : {-26.0f, 0.0f, 26.0f}) {
        // x - y = c and its mirror image, each clipped to the square.
        const vec2 a = c >= 0 ? vec2(lo + c, lo) : vec2(lo, lo - c);
        const vec2 b = c >= 0 ? vec2(hi, hi - c) : vec2(hi + c, hi);
        r.line(at + a, at + b, 5, light);
        r.line(at + vec2(size - a.x, a.y), at + vec2(size - b.x, b.y), 5, light);
    }
    for (vec2 rivet : {vec2(27, 27), vec2(101, 27), vec2(27, 101), vec2(101, 101)}) {
        r.circle(at + rivet + vec2(1.5f, 2), 7, Color::rgb255(28, 24, 20));
        r.circle(at + rivet, 6.5f, Color::rgb255(196, 186, 174));
    }
}
}  // namespace

engine::SpriteRef glyphSheet() {
    Raster r(int(size) * glyphSheetColumns, int(size));
    using Paint = void (*)(Raster&, vec2);
    // In the order of BlockColor: blue, red, yellow, stone.
    const std::array<Paint, glyphSheetColumns> marks{ring, triangle, cross, hatch};
    for (int i = 0; i < glyphSheetColumns; ++i) marks[std::size_t(i)](r, {float(i) * size, 0.0f});
    return r.toSprite("glyphs");
}

}  // namespace huedrop::art::make
