#pragma once

#include "engine/render/TextureRegion.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

/// One texture shared by the small pictures of a frame (icons, particles,
/// labels), so that they are drawn in one batch instead of one per texture.
///
/// Each picture gets a slot of its own with a border that repeats its edge
/// pixels, at every mipmap level down to the last, each level made from the
/// picture's own levels: sampled through its region it reads as it would from
/// a texture of its own with clamped edges, drawn large or small (down to a
/// sixteenth of its size; smaller still it keeps the last level's detail).
class TextureAtlas {
public:
    struct Slot {
        int x = 0, y = 0;           // the slot's top left in the texture (level 0)
        int width = 0, height = 0;  // the slot, border included
        int pictureWidth = 0, pictureHeight = 0;
    };

    static constexpr int size = 1024;
    static constexpr int levels = 5;
    /// Texels of border at level 0 on every side; slots start on multiples of it,
    /// so that every level keeps a border of at least one texel.
    static constexpr int border = 1 << (levels - 1);
    /// The largest picture a slot is made for; larger ones keep textures of their own.
    static constexpr int largestWidth = 512, largestHeight = 256;

    TextureAtlas();
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    unsigned texture() const { return texture_; }
    /// Places a picture (RGBA8, premultiplied alpha, rows from the top); none when
    /// it is too large or there is no room left.
    std::optional<Slot> add(int width, int height, const std::uint32_t* premultiplied);
    /// Frees a slot that add() gave.
    void remove(const Slot& slot);
    /// The texture coordinates of the picture in a slot.
    TextureRegion region(const Slot& slot) const;

private:
    struct Span {
        int x, width;
    };
    struct Shelf {
        int y, height;
        std::vector<Span> free;  // by x, never touching
    };
    std::optional<Slot> place(int width, int height);
    void upload(const Slot& slot, const std::uint32_t* premultiplied) const;

    unsigned texture_ = 0;
    std::vector<Shelf> shelves_;  // top to bottom
    int nextY_ = 0;
};

}  // namespace engine
