#include "scenes/Art.h"

#include <map>
#include <memory>
#include <string>

namespace huedrop::art {

// Placeholder art: named, single-colour pictures and empty sounds until the real art lands.
namespace {
engine::SpriteRef solid(const std::string& name, std::uint32_t abgr) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    s->width = s->height = 1;
    s->pixels = {abgr};
    return s;
}
}  // namespace

engine::SpriteRef background(int theme) {
    static std::map<int, engine::SpriteRef> cache;
    auto& s = cache[theme];
    if (!s) s = solid("background" + std::to_string(theme), 0xff804020u + std::uint32_t(theme) * 0x102030u);
    return s;
}

std::vector<engine::SpriteRef> backgrounds() { return {background(0), background(1), background(2), background(3), background(0)}; }

engine::SpriteRef decoration(int theme) {
    static std::map<int, engine::SpriteRef> cache;
    auto& s = cache[theme];
    if (!s) s = solid("decoration" + std::to_string(theme), 0x80ffffffu);
    return s;
}

engine::SpriteRef icon(Icon which) {
    static std::map<Icon, engine::SpriteRef> cache;
    auto& s = cache[which];
    if (!s) s = solid("icon" + std::to_string(int(which)), 0xffffffffu);
    return s;
}

engine::MaterialRef material(BlockColor color) {
    static std::map<BlockColor, engine::MaterialRef> cache;
    auto& m = cache[color];
    if (!m) {
        static const engine::Color colors[] = {engine::Color::rgb255(121, 168, 225), engine::Color::rgb255(194, 62, 103),
                                               engine::Color::rgb255(244, 160, 79), engine::Color::rgb255(88, 88, 88)};
        static const char* names[] = {"blueBlock", "redBlock", "yellowBlock", "stoneBlock"};
        m = std::make_shared<engine::Material>(engine::Material{names[int(color)], colors[int(color)]});
    }
    return m;
}

engine::AudioClipRef sound(Sound which) {
    static std::map<Sound, engine::AudioClipRef> cache;
    auto& c = cache[which];
    if (!c) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = "sound" + std::to_string(int(which));
        c = clip;
    }
    return c;
}

}  // namespace huedrop::art
