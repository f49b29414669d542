#include "scenes/Art.h"

#include "scenes/ArtParts.h"

#include "engine/core/Tasks.h"

#include <array>
#include <functional>
#include <future>
#include <map>
#include <memory>

namespace huedrop::art {

// Everything is made on first use and kept for the whole run; prepare() makes it all up front.

namespace {
constexpr int iconCount = int(Icon::White) + 1;
using Painting = std::shared_future<engine::SpriteRef>;

// Painted one after another, the pictures cost the menu tens of milliseconds
// before its first frame; the first request starts them all at once, each as a
// task of its own (painting shares nothing), and each request waits for its own.
struct Pictures {
    std::array<Painting, 4> backgrounds, decorations;
    std::array<Painting, iconCount> icons;
};

Painting paint(std::function<engine::SpriteRef()> maker) { return engine::Tasks::start(std::move(maker)); }

Pictures& pictures() {
    static Pictures all = [] {
        Pictures p;
        for (int t = 0; t < 4; ++t) p.decorations[std::size_t(t)] = paint([t] { return make::decoration(t); });
        for (int i = 0; i < iconCount; ++i) p.icons[std::size_t(i)] = paint([i] { return make::icon(Icon(i)); });
        for (int t = 0; t < 4; ++t) p.backgrounds[std::size_t(t)] = paint([t] { return make::background(t); });
        return p;
    }();
    return all;
}

std::size_t themeIndex(int theme) { return std::size_t(((theme % 4) + 4) % 4); }
}  // namespace

engine::SpriteRef background(int theme) { return pictures().backgrounds[themeIndex(theme)].get(); }

std::vector<engine::SpriteRef> backgrounds() { return {background(0), background(1), background(2), background(3), background(0)}; }

engine::SpriteRef decoration(int theme) { return pictures().decorations[themeIndex(theme)].get(); }

engine::SpriteRef icon(Icon which) {
    const int i = int(which);
    // An Icon that is not one of the list gets the plain white picture, not a read past the end.
    return pictures().icons[std::size_t(i >= 0 && i < iconCount ? i : int(Icon::White))].get();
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
    for (int i = 0; i <= int(Sound::Locked); ++i) sound(Sound(i));
}

}  // namespace huedrop::art
