#include "scenes/Art.h"

#include "scenes/ArtParts.h"

#include <array>
#include <map>
#include <memory>

namespace huedrop::art {

// Everything is made on first use and kept for the whole run; prepare() makes it all up front.

engine::SpriteRef background(int theme) {
    static std::array<engine::SpriteRef, 4> cache;
    auto& s = cache[std::size_t(((theme % 4) + 4) % 4)];
    if (!s) s = make::background(theme);
    return s;
}

std::vector<engine::SpriteRef> backgrounds() { return {background(0), background(1), background(2), background(3), background(0)}; }

engine::SpriteRef decoration(int theme) {
    static std::array<engine::SpriteRef, 4> cache;
    auto& s = cache[std::size_t(((theme % 4) + 4) % 4)];
    if (!s) s = make::decoration(theme);
    return s;
}

engine::SpriteRef icon(Icon which) {
    static std::map<Icon, engine::SpriteRef> cache;
    auto& s = cache[which];
    if (!s) s = make::icon(which);
    return s;
}

engine::MaterialRef material(BlockColor color) {
    static std::map<BlockColor, engine::MaterialRef> cache;
    auto& m = cache[color];
    if (!m) {
        static const engine::Color colors[] = {engine::Color::rgb255(121, 168, 225), engine::Color::rgb255(194, 62, 103),
                                               engine::Color::rgb255(244, 160, 79), engine::Color::rgb255(88, 88, 88)};
        static const char* names[] = {"blueBlock", "redBlock", "yellowBlock", "stoneBlock"};
        // Stone is matte; the coloured blocks have a glossier bevel.
        const float shininess = color == BlockColor::Stone ? 8.0f : 28.0f;
        m = std::make_shared<engine::Material>(engine::Material{names[int(color)], colors[int(color)], shininess});
    }
    return m;
}

engine::AudioClipRef sound(Sound which) {
    static std::map<Sound, engine::AudioClipRef> cache;
    auto& c = cache[which];
    if (!c) c = make::sound(which);
    return c;
}

void prepare() {
    for (int theme = 0; theme < 4; ++theme) {
        background(theme);
        decoration(theme);
    }
    for (int i = 0; i <= int(Icon::White); ++i) icon(Icon(i));
    for (int i = 0; i <= int(BlockColor::Stone); ++i) material(BlockColor(i));
    for (int i = 0; i <= int(Sound::Music); ++i) sound(Sound(i));
}

}  // namespace huedrop::art
