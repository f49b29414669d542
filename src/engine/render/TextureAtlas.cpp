/*
 * Packs small pictures into one mipmapped texture and turns their slots into texture coordinates.
 * A request goes through reserve(), which rounds the size up and has place() cut a span from a
 * shelf; levelsFor() then builds the pixels of every level on the CPU and fill() uploads them. The
 * shelves' free spans are the only record of what is in use, so remove() must get back the slot as
 * it was handed out. Slot positions and sizes stay multiples of the border, which keeps them whole
 * numbers at every level.
 */
#include "engine/render/TextureAtlas.h"

#include "engine/render/GlPlatform.h"
#include "engine/render/Mipmaps.h"
#include "engine/render/TextureChanges.h"

#include "engine/render/Gl.h"

#include <algorithm>

namespace engine {

namespace {
// For values of zero or more and a positive step: with step 16, 33 becomes 48 and 48 stays 48.
int roundUp(int value, int step) { return (value + step - 1) / step * step; }
}  // namespace

TextureAtlas::TextureAtlas() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    GlPlatform::allocateTexture(size, size, levels);
    // Sampling stops at level 4, the last one fill() writes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

TextureAtlas::~TextureAtlas() { glDeleteTextures(1, &texture_); }

bool TextureAtlas::fits(int width, int height) {
    return width > 0 && height > 0 && width <= largestWidth && height <= largestHeight;
}

std::optional<TextureAtlas::Slot> TextureAtlas::add(int width, int height, const std::uint32_t* premultiplied) {
    std::optional<Slot> slot = reserve(width, height);
    if (slot) fill(*slot, premultiplied);
    return slot;
}

std::optional<TextureAtlas::Slot> TextureAtlas::reserve(int width, int height) {
    // A refusal for drawn_ looks the same to the caller as a full atlas; acceptsNow() tells them
    // apart.
    if (!fits(width, height) || drawn_) return std::nullopt;
    std::optional<Slot> slot = place(roundUp(width + 2 * border, border), roundUp(height + 2 * border, border));
    if (!slot) return std::nullopt;
    // place() knows only the rounded size; region() and levelsFor() need the picture's own.
    slot->pictureWidth = width;
    slot->pictureHeight = height;
    return slot;
}

std::optional<TextureAtlas::Slot> TextureAtlas::place(int width, int height) {
    // Shelves of one height, filled from the left; a picture takes the lowest
    // shelf it fits without wasting more than half its height, else opens a new one.
    Shelf* best = nullptr;
    std::size_t bestSpan = 0;
    for (Shelf& shelf : shelves_) {
        if (shelf.height < height || shelf.height > height + height / 2 + border) continue;
        // Among equally low shelves the first one found stays.
        if (best && shelf.height >= best->height) continue;
        for (std::size_t i = 0; i < shelf.free.size(); ++i)
            if (shelf.free[i].width >= width) {
                best = &shelf;
                bestSpan = i;
                break;
            }
    }
    if (!best && nextY_ + height <= size) {
        shelves_.push_back({nextY_, height, {{0, size}}});
        nextY_ += height;
        // Taken after push_back, which may move the shelves in memory.
        best = &shelves_.back();
        bestSpan = 0;
    }
    if (!best) {
        // No room for a new shelf: any shelf tall enough will do.
        for (Shelf& shelf : shelves_) {
            if (shelf.height < height) continue;
            for (std::size_t i = 0; i < shelf.free.size() && !best; ++i)
                if (shelf.free[i].width >= width) {
                    best = &shelf;
                    bestSpan = i;
                }
            if (best) break;
        }
    }
    if (!best) return std::nullopt;
    Span& span = best->free[bestSpan];
    Slot slot;
    slot.x = span.x;
    slot.y = best->y;
    slot.width = width;
    slot.height = height;
    // The slot is cut from the span's left end. Widths are multiples of 16 and a shelf starts as
    // one span of 1024, so what is left starts on a multiple of 16 too.
    span.x += width;
    span.width -= width;
    if (span.width == 0) best->free.erase(best->free.begin() + std::ptrdiff_t(bestSpan));
    return slot;
}

void TextureAtlas::remove(const Slot& slot) {
    TextureChanges::released();
    // A shelf's y identifies it, as no two shelves start at the same row.
    auto shelf = std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == slot.y; });
    if (shelf == shelves_.end()) return;
    auto& free = shelf->free;
    auto at = std::lower_bound(free.begin(), free.end(), slot.x, [](const Span& s, int x) { return s.x < x; });
    at = free.insert(at, {slot.x, slot.width});
    // Merge with the free neighbours on either side.
    if (at + 1 != free.end() && at->x + at->width == (at + 1)->x) {
        at->width += (at + 1)->width;
        free.erase(at + 1);
    }
    if (at != free.begin() && (at - 1)->x + (at - 1)->width == at->x) {
        (at - 1)->width += at->width;
        at = free.erase(at) - 1;
    }
    // An empty shelf at the bottom gives its rows back.
    while (!shelves_.empty() && shelves_.back().free.size() == 1 && shelves_.back().free[0].width == size) {
        // Only the last shelf borders the unused rows, so an empty one higher up waits, keeping
        // its height, until those below it are gone.
        nextY_ = shelves_.back().y;
        shelves_.pop_back();
    }
}

TextureRegion TextureAtlas::region(const Slot& slot) const {
    const float k = 1.0f / float(size);
    // Skips the border: a picture 20 wide in a slot at x 64 spans texels 80 to 100, so u runs from
    // 80/1024 to 100/1024.
    const float x = float(slot.x + border), y = float(slot.y + border);
    return {texture_, {x * k, y * k}, {(x + float(slot.pictureWidth)) * k, (y + float(slot.pictureHeight)) * k}};
}

// A 20 x 10 picture has a 64 x 48 slot. At level 1 the cell is 32 x 24 with a border of 8 around a
// 10 x 5 picture; at level 4 it is 4 x 3 with a border of 1 around a single pixel.
std::vector<std::vector<std::uint32_t>> TextureAtlas::levelsFor(const Slot& slot, const std::uint32_t* premultiplied) {
    int w = slot.pictureWidth, h = slot.pictureHeight;
    std::vector<std::uint32_t> level(premultiplied, premultiplied + std::size_t(w) * std::size_t(h));
    std::vector<std::vector<std::uint32_t>> cells(levels);
    for (int k = 0; k < levels; ++k) {
        // The slot at this level: the picture's own level, its edges repeated into the border.
        const int cw = slot.width >> k, ch = slot.height >> k, b = border >> k;
        std::vector<std::uint32_t>& cell = cells[std::size_t(k)];
        cell.resize(std::size_t(cw) * std::size_t(ch));
        for (int y = 0; y < ch; ++y) {
            const std::uint32_t* row = level.data() + std::size_t(std::clamp(y - b, 0, h - 1)) * std::size_t(w);
            // Clamping also fills the columns that rounding added to the right of the border.
            for (int x = 0; x < cw; ++x) cell[std::size_t(y) * std::size_t(cw) + std::size_t(x)] = row[std::clamp(x - b, 0, w - 1)];
        }
        if (k + 1 == levels) break;
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        level = Mipmaps::halve(level, w, h, nw, nh);
        w = nw;
        h = nh;
    }
    return cells;
}

void TextureAtlas::fill(const Slot& slot, const std::vector<std::vector<std::uint32_t>>& cells) const {
    TextureChanges::written();
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Each cell must hold as many pixels as the slot has at its level, since GL reads that many
    // from the pointer. The shifts lose nothing, 16 being the divisor at the last level.
    for (int k = 0; k < levels && std::size_t(k) < cells.size(); ++k)
        glTexSubImage2D(GL_TEXTURE_2D, k, slot.x >> k, slot.y >> k, slot.width >> k, slot.height >> k, GL_RGBA,
                        GL_UNSIGNED_BYTE, cells[std::size_t(k)].data());
}

}  // namespace engine
