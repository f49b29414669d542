#include "engine/render/Raster.h"
#include "scenes/ArtParts.h"

#include <vector>

namespace huedrop::art::make {

namespace {
using engine::Color;
using engine::Raster;
using glm::vec2;

// The picture covers the whole front face; the bevel takes its outer 13 %,
// so every mark keeps inside the flat middle. At the smallest block on a
// 540 x 960 screen (about 41 pixels) a mark is some 16 to 20 pixels across.
constexpr int size = 128;
constexpr vec2 centre{64, 64};

// A dark mark on the light bodies, a light one on the dark: the shape reads by
// its lightness against the body, which every kind of colour vision keeps. The
// three shapes share little when laid over one another (an outline, a solid
// and a cross), so none is taken for another at a small size.
Raster ring() {
    Raster r(size, size);
    r.ring(centre, 24, 14, Color::rgb255(24, 46, 104));
    return r;
}

Raster triangle() {
    Raster r(size, size);
    // Centred on its centre of mass, as the eye centres it.
    r.polygon({{64, 25}, {98, 84}, {30, 84}}, Color::rgb255(255, 238, 244));
    return r;
}

Raster cross() {
    Raster r(size, size);
    const Color brown = Color::rgb255(104, 52, 8);
    r.roundedRect({56, 32}, {16, 64}, 4, brown);
    r.roundedRect({32, 56}, {64, 16}, 4, brown);
    return r;
}

// The stone is no colour of the game and carries no shape: a cross-hatch
// held by four rivets, a texture where the colours have a sign.
Raster hatch() {
    Raster r(size, size);
    const Color light = Color::rgb255(172, 162, 150);
    constexpr float lo = 38, hi = 90;  // the hatched square
    for (float c : {-26.0f, 0.0f, 26.0f}) {
        // x - y = c and its mirror image, each clipped to the square.
        const vec2 a = c >= 0 ? vec2(lo + c, lo) : vec2(lo, lo - c);
        const vec2 b = c >= 0 ? vec2(hi, hi - c) : vec2(hi + c, hi);
        r.line(a, b, 5, light);
        r.line({size - a.x, a.y}, {size - b.x, b.y}, 5, light);
    }
    for (vec2 at : {vec2(27, 27), vec2(101, 27), vec2(27, 101), vec2(101, 101)}) {
        r.circle(at + vec2(1.5f, 2), 7, Color::rgb255(28, 24, 20));
        r.circle(at, 6.5f, Color::rgb255(196, 186, 174));
    }
    return r;
}
}  // namespace

engine::SpriteRef glyph(BlockColor color) {
    switch (color) {
    case BlockColor::Blue: return ring().toSprite("glyph blue");
    case BlockColor::Red: return triangle().toSprite("glyph red");
    case BlockColor::Yellow: return cross().toSprite("glyph yellow");
    case BlockColor::Stone: break;
    }
    return hatch().toSprite("glyph stone");
}

}  // namespace huedrop::art::make
