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
///
/// Once a frame has drawn from it, nothing new goes in until the next frame:
/// writing into a texture the driver has draws of queued would make it finish
/// them first (a software driver does), at the cost of many milliseconds.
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
    /// it is too large, there is no room left or this frame has drawn from the atlas.
    std::optional<Slot> add(int width, int height, const std::uint32_t* premultiplied);
    /// A slot for a picture of that size, to be filled at once; none as for add().
    std::optional<Slot> reserve(int width, int height);
    void fill(const Slot& slot, const std::uint32_t* premultiplied) const { fill(slot, levelsFor(slot, premultiplied)); }
    /// What fill() writes into a slot, level by level: the picture's own levels,
    /// each with its edges repeated into the border. Needs no GL.
    static std::vector<std::vector<std::uint32_t>> levelsFor(const Slot& slot, const std::uint32_t* premultiplied);
    void fill(const Slot& slot, const std::vector<std::vector<std::uint32_t>>& levels) const;
    /// Whether a picture of that size could ever have a slot.
    static bool fits(int width, int height);

    /// A draw from the atlas was issued: nothing new goes in for the rest of the frame.
    void markDrawn() { drawn_ = true; }
    /// A new frame: pictures may go in again until it draws from the atlas.
    void beginFrame() { drawn_ = false; }
    bool acceptsNow() const { return !drawn_; }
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

    unsigned texture_ = 0;
    bool drawn_ = false;
    std::vector<Shelf> shelves_;  // top to bottom
    int nextY_ = 0;
};

}  // namespace engine
