#pragma once

#include "engine/core/Color.h"
#include "engine/core/Sprite.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureRegion.h"
#include "engine/render/TileCoverage.h"

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

/// GPU textures of sprites, made on first use and kept while the sprite lives.
/// Textures hold premultiplied alpha. Small sprites (icons, the particle dot,
/// plain white) share the atlas, which the text labels use too, so that an
/// interface is a few batches; a large one (a full-screen picture) has a texture
/// of its own, with mipmaps (so it stays smooth drawn small). A small sprite first drawn after the
/// atlas was drawn from in that frame (or while it is full) is drawn from a
/// texture of its own until the start of a later frame finds room for it there.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// Where a sprite is drawn from; plain white for none or an empty sprite.
    TextureRegion regionFor(const SpriteRef& sprite);
    /// The row colours, top to bottom, of a sprite that is an opaque vertical
    /// gradient (every row one colour); nullptr for any other sprite.
    const std::vector<Color>* verticalGradient(const SpriteRef& sprite);
    /// The one colour of a sprite whose every pixel is that opaque colour (white
    /// for none); nothing for any other sprite.
    std::optional<Color> plainColour(const SpriteRef& sprite);
    /// For a large picture with a texture of its own and much of it clear, the
    /// parts of it a draw must reach (TileCoverage); nullptr where the whole
    /// picture is to be drawn (a small or mostly filled one, or one in the atlas).
    const TileCoverage* coverageOf(const SpriteRef& sprite);
    /// For a nine-slice sprite whose middle slice (its middle third each way) and
    /// the texels around it are one opaque colour: that colour, with which the
    /// middle can be filled without a texture; nothing for any other sprite.
    std::optional<Color> plainMiddle(const SpriteRef& sprite);
    /// Makes a sprite's texture (or its place in the atlas) now, as its first draw
    /// would; true when there was anything to make (the costly part).
    bool prepare(const SpriteRef& sprite);
    /// Plain white: plain rectangles and untextured quads.
    TextureRegion white() const { return atlas_.region(white_); }
    /// A soft round dot, for particles.
    TextureRegion dotRegion() const { return atlas_.region(dot_); }
    /// The texture shared by small pictures and labels.
    TextureAtlas& atlas() { return atlas_; }
    /// A new frame, before any draw: the atlas takes pictures again, and those that
    /// could not go in when first drawn go in now when there is room.
    void beginFrame();
    /// While noting, a picture first drawn gets its place (a slot, or a texture of
    /// its own) at once but none of its pixels. makeNoted() then has the noted
    /// pictures' levels made beside the caller (on a worker where there is one);
    /// they are uploaded at the start of the next frame, before anything draws them.
    void note(bool on) { noting_ = on; }
    void makeNoted();
    /// Frees the textures of sprites that no longer exist.
    void collect();
    std::size_t size() const { return textures_.size(); }

    /// Uploads RGBA8 pixels (straight alpha, rows from the top) as a premultiplied
    /// texture, with mipmaps made here (the driver's own mipmapping compiles a shader),
    /// into a new texture or into the one given.
    static unsigned upload(int width, int height, const std::uint32_t* pixels, bool mipmaps = true, unsigned into = 0);

private:
    using Levels = std::vector<std::vector<std::uint32_t>>;
    // A picture's levels as upload() makes them: premultiplied, halved down to one pixel. Needs no GL.
    static Levels levelsOf(int width, int height, const std::uint32_t* pixels, bool mipmaps);
    static unsigned uploadLevels(int width, int height, const Levels& levels, unsigned into);
    // A picture whose pixels come later: its slot, or else its own texture.
    struct Noted {
        SpriteRef sprite;
        std::optional<TextureAtlas::Slot> slot;
        unsigned texture = 0;
    };
    // Uploads the levels made ahead: before any draw, and before a slot or texture is let go.
    void settle();
    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        unsigned texture = 0;  // 0 until first drawn as a texture of its own
        std::optional<TextureAtlas::Slot> slot;  // in the atlas instead
        std::vector<Color> gradient;
        std::optional<TileCoverage> coverage;  // worked out when first asked for
        std::optional<std::optional<Color>> middle;  // plainMiddle(), once worked out
    };
    Entry* entryFor(const SpriteRef& sprite);
    void release(Entry& entry);
    TextureAtlas::Slot addToAtlas(int width, int height, const std::uint32_t* pixels);
    void moveToAtlas(Entry& entry, const Sprite& sprite);

    TextureAtlas atlas_;
    std::unordered_map<const Sprite*, Entry> textures_;
    TextureAtlas::Slot white_;
    TextureAtlas::Slot dot_;
    std::vector<const Sprite*> waiting_;  // pictures that fit the atlas drawn from textures of their own
    bool noting_ = false;
    std::vector<Noted> noted_;
    std::vector<Noted> making_;                               // noted, their levels being made
    std::shared_future<std::shared_ptr<std::vector<Levels>>> ahead_;  // those levels, in making_'s order
};

}  // namespace engine
