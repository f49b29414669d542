#include "scenes/Art.h"

#include "scenes/ArtParts.h"

#include "engine/core/Tasks.h"
#include "engine/render/Raster.h"
#include "play/BlockPalette.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace huedrop::art {

// Everything is made on first use and kept for the whole run; prepare() makes it all up front.

namespace {
constexpr int iconCount = int(Icon::White) + 1;
constexpr int blockColorCount = int(BlockColor::Stone) + 1;
using Painting = std::shared_future<engine::SpriteRef>;

// Painted one after another, the pictures cost the menu tens of milliseconds
// before its first frame. Each is a piece of work of its own (painting shares
// nothing) that runs once, in whichever thread first wants it: workers walk a
// group's list in order, and a request for one no worker has reached yet paints
// it there and then. The decorations are a group of their own: only the menu
// and the game-over screen show them, and a game begun straight away (--level)
// never holds their 3.7 MB, nor the 15 MB their painting takes while it runs.
struct PaintingQueue {
    std::vector<Painting> order;
    std::atomic<std::size_t> next{0};
    // Last, so that at exit the workers are done before the paintings go.
    std::vector<std::shared_future<void>> workers;

    Painting add(std::function<engine::SpriteRef()> maker) {
        order.push_back(std::async(std::launch::deferred, std::move(maker)).share());
        return order.back();
    }
    void start(std::size_t workerCount) {
        workerCount = std::min(workerCount, order.size());
        for (std::size_t w = 0; w < workerCount; ++w) workers.push_back(engine::Tasks::start([this] { paintNext(); }));
    }
    void paintNext() {
        const engine::Raster::Reuse reuse;
        for (std::size_t i = next++; i < order.size(); i = next++) order[i].wait();
    }
};

// By default (a first request) a group has one worker for every picture.
constexpr std::size_t everyPicture = std::numeric_limits<std::size_t>::max();

struct Pictures {
    std::array<Painting, 4> backgrounds;
    std::array<Painting, iconCount> icons;
    Painting glyphs;
    PaintingQueue queue;  // last: see PaintingQueue::workers

    explicit Pictures(std::size_t workers) {
        backgrounds[0] = queue.add([] { return make::background(0); });
        for (int i = 0; i < iconCount; ++i) icons[std::size_t(i)] = queue.add([i] { return make::icon(Icon(i)); });
        for (int t = 1; t < 4; ++t) backgrounds[std::size_t(t)] = queue.add([t] { return make::background(t); });
        glyphs = queue.add([] { return make::glyphSheet(); });
        queue.start(workers);
    }
};

struct Decorations {
    std::array<Painting, 4> each;
    PaintingQueue queue;  // last: see PaintingQueue::workers

    explicit Decorations(std::size_t workers) {
        for (int t = 0; t < 4; ++t) each[std::size_t(t)] = queue.add([t] { return make::decoration(t); });
        queue.start(workers);
    }
};

// The first call of each decides how many workers paint its group.
Pictures& pictures(std::size_t workers = everyPicture) {
    static Pictures all(workers);
    return all;
}

Decorations& decorations(std::size_t workers = everyPicture) {
    static Decorations all(workers);
    return all;
}

std::size_t themeIndex(int theme) { return std::size_t(((theme % 4) + 4) % 4); }

std::size_t colorIndex(BlockColor color) {
    const int i = int(color);
    // A BlockColor that is not one of the list is drawn as a stone, not read past the end.
    return std::size_t(i >= 0 && i < blockColorCount ? i : int(BlockColor::Stone));
}
}  // namespace

engine::SpriteRef background(int theme) { return pictures().backgrounds[themeIndex(theme)].get(); }

std::vector<engine::SpriteRef> backgrounds() { return {background(0), background(1), background(2), background(3), background(0)}; }

engine::SpriteRef decoration(int theme) { return decorations().each[themeIndex(theme)].get(); }

engine::SpriteRef icon(Icon which) {
    const int i = int(which);
    // An Icon that is not one of the list gets the plain white picture, not a read past the end.
    return pictures().icons[std::size_t(i >= 0 && i < iconCount ? i : int(Icon::White))].get();
}

engine::SpriteRef glyphSheet() { return pictures().glyphs.get(); }

engine::MaterialRef material(BlockColor color, bool withGlyph) {
    static std::map<std::pair<std::size_t, bool>, engine::MaterialRef> cache;
    const std::size_t i = colorIndex(color);
    auto& m = cache[{i, withGlyph}];
    if (!m) {
        static const engine::Color colors[] = {BlockPalette::blue, BlockPalette::red, BlockPalette::yellow, BlockPalette::stone};
        static const char* names[] = {"blueBlock", "redBlock", "yellowBlock", "stoneBlock"};
        // Stone is matte; the coloured blocks have a glossier bevel.
        const float shininess = i == colorIndex(BlockColor::Stone) ? 8.0f : 28.0f;
        auto made = std::make_shared<engine::Material>(engine::Material{names[i], colors[i], shininess});
        if (withGlyph) {
            // Every glyph from one picture: the blocks stay one draw whatever their colours.
            made->face = glyphSheet();
            made->faceMin = {float(i) / float(make::glyphSheetColumns), 0.0f};
            made->faceMax = {float(i + 1) / float(make::glyphSheetColumns), 1.0f};
        }
        m = made;
    }
    return m;
}

namespace {
// Like the pictures, each sound is made once, in whichever thread first wants it.
// The music takes tens of milliseconds, which a level chosen from the menu would
// spend in one frame: makeSoundsAhead() has a worker make it, then the rest,
// while the menu waits for a tap.
struct Sounds {
    std::array<std::shared_future<engine::AudioClipRef>, soundCount> made;
    // Set as the process ends: the worker finishes the sound in hand and makes no more.
    std::atomic<bool> leaving{false};
    // Last, so that at exit the worker is done before the sounds go.
    std::shared_future<void> worker;

    Sounds() {
        for (int i = 0; i < soundCount; ++i)
            made[std::size_t(i)] = std::async(std::launch::deferred, [i] { return make::sound(Sound(i)); }).share();
    }
    ~Sounds() { leaving = true; }

    void makeAll() {
        // The menu plays first, then a world is chosen: the longest to make, the tracks come before the short sounds.
        for (Sound first : {Sound::MenuMusic, Sound::Music, Sound::Music2, Sound::Music3, Sound::Music4}) {
            if (leaving) return;
            made[std::size_t(first)].wait();
        }
        for (const auto& s : made) {
            if (leaving) return;
            s.wait();
        }
    }
};

Sounds& sounds() {
    static Sounds all;
    return all;
}
}  // namespace

engine::AudioClipRef sound(Sound which) {
    const int i = int(which);
    // A Sound that is not one of the list is made afresh, not read past the end.
    if (i < 0 || i >= soundCount) return make::sound(which);
    return sounds().made[std::size_t(i)].get();
}

engine::AudioClipRef soundIfReady(Sound which) {
    const int i = int(which);
    if (i < 0 || i >= soundCount) return make::sound(which);
    Sounds& all = sounds();
    const auto& made = all.made[std::size_t(i)];
    if (made.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return made.get();
    // Nothing makes it ahead (no worker, or one that runs only when asked): made here, now.
    if (!all.worker.valid() || !engine::Tasks::parallel()) return made.get();
    return nullptr;
}

Sound musicOf(int theme) {
    switch (theme) {
    case 1: return Sound::Music2;
    case 2: return Sound::Music3;
    case 3: return Sound::Music4;
    default: return Sound::Music;
    }
}

Sound fanfareOf(int stars, bool newBest) {
    if (newBest) return Sound::NewBest;
    if (stars >= 3) return Sound::WinThreeStars;
    return stars == 2 ? Sound::WinTwoStars : Sound::Win;
}

namespace {
bool musicHeard = true;
}

void setPlayMusicHeard(bool heard) { musicHeard = heard; }
bool playMusicHeard() { return musicHeard; }

void makeSoundsAhead() {
    Sounds& all = sounds();
    if (!all.worker.valid()) all.worker = engine::Tasks::start([&all] { all.makeAll(); });
}

void paintAhead(std::size_t workers, bool withDecorations) {
    workers = std::max<std::size_t>(1, workers);
    pictures(workers);
    if (withDecorations) decorations(workers);
}

void prepare() {
    for (int theme = 0; theme < 4; ++theme) {
        background(theme);
        decoration(theme);
    }
    for (int i = 0; i <= int(Icon::White); ++i) icon(Icon(i));
    static_assert(blockColorCount == make::glyphSheetColumns, "one glyph for each block colour");
    for (int i = 0; i < blockColorCount; ++i) {
        material(BlockColor(i));
        material(BlockColor(i), true);
    }
    for (int i = 0; i < soundCount; ++i) sound(Sound(i));
}

}  // namespace huedrop::art
