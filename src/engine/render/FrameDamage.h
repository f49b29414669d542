#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Which parts of a target two frames drawn into it one after the other draw
/// differently, told from the draws rather than from the pixels: the target is
/// cut into square tiles, and each draw is folded, in order, into the
/// fingerprint of every tile it can reach. A tile with the fingerprint it had
/// in the frame before gets the same draws in the same order over the same
/// pixels, so it holds the same picture and need not be drawn again.
class FrameDamage {
public:
    /// A box of pixels, x from the left and y from the top.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Box&) const = default;
    };
    static constexpr int tileSize = 32;
    /// Each box is a pass over the frame's draws: a few small ones beat one
    /// that spans them, but not many.
    static constexpr std::size_t mostBoxes = 4;

    /// Starts the record of a frame for a target of width x height pixels.
    void begin(int width, int height);
    /// Folds into every draw that follows (the clip they are drawn with, say).
    void setSalt(std::uint64_t salt) { salt_ = salt; }
    /// One draw, by its fingerprint (a DrawHash of its state and vertices) and the box of pixels it can reach.
    void add(std::uint64_t fingerprint, float left, float top, float right, float bottom);
    /// One draw of these points seen through a view-projection (a quad, a mesh's corners).
    void addProjected(std::uint64_t fingerprint, const glm::mat4& viewProjection, const glm::vec3* points, std::size_t count);
    /// One draw that reaches every pixel (a clear).
    void addEverywhere(std::uint64_t fingerprint);
    /// Ends the record: at most mostBoxes boxes that hold every tile whose
    /// draws differ from the frame before's, none when nothing differs; the
    /// whole target when no frame before is known at this size, or when most of it changed.
    const std::vector<Box>& finish();
    /// The target no longer holds the last frame (it was lost, or drawn over).
    void forget() { known_ = false; }

private:
    // A box in tiles: columns [c0, c1), rows [r0, r1).
    struct TileBox {
        int c0, r0, c1, r1;
        long area() const { return long(c1 - c0) * long(r1 - r0); }
        TileBox joined(const TileBox& o) const;
        bool holds(const TileBox& o) const { return c0 <= o.c0 && r0 <= o.r0 && c1 >= o.c1 && r1 >= o.r1; }
    };
    // Into boxes_.
    void dirtyBoxes();

    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::uint64_t salt_ = 0;
    std::vector<std::uint64_t> tiles_, shown_;
    int shownWidth_ = 0, shownHeight_ = 0;
    bool known_ = false;
    // Kept from frame to frame, so that finding the boxes allocates nothing.
    std::vector<TileBox> tileBoxes_, open_, next_, kept_;
    std::vector<Box> boxes_;
};

}  // namespace engine
