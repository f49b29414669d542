#pragma once

#include "engine/core/Color.h"
#include "engine/core/Sprite.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

/// GPU textures of sprites, made on first use and kept while the sprite lives.
/// Textures hold premultiplied alpha; mipmaps (so small icons stay smooth) are
/// made the first time a sprite is drawn smaller than its own size.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of a sprite; the plain white texture for none or an empty sprite.
    /// Pass minified = false only when it is drawn at least at its own size (no mipmaps needed yet).
    unsigned textureFor(const SpriteRef& sprite, bool minified = true);
    /// The row colours, top to bottom, of a sprite that is an opaque vertical
    /// gradient (every row one colour); nullptr for any other sprite.
    const std::vector<Color>* verticalGradient(const SpriteRef& sprite);
    /// A 1x1 white texture: plain rectangles and untextured quads.
    unsigned white() const { return white_; }
    /// A soft round dot, for particles.
    unsigned dot() const { return dot_; }
    /// Frees the textures of sprites that no longer exist.
    void collect();
    std::size_t size() const { return textures_.size(); }

    /// Uploads RGBA8 pixels (straight alpha, rows from the top) as a premultiplied
    /// texture, with mipmaps made here (the driver's own mipmapping compiles a shader),
    /// into a new texture or into the one given.
    static unsigned upload(int width, int height, const std::uint32_t* pixels, bool mipmaps = true, unsigned into = 0);

private:
    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        unsigned texture = 0;  // 0 until first drawn as a texture
        bool mipmapped = false;
        std::vector<Color> gradient;
    };
    Entry* entryFor(const SpriteRef& sprite);
    std::unordered_map<const Sprite*, Entry> textures_;
    unsigned white_ = 0;
    unsigned dot_ = 0;
};

}  // namespace engine
