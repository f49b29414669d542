#pragma once

#include "engine/core/Sprite.h"

#include <vector>

namespace engine {

/// The parts of a picture a draw has to reach: the picture cut into square
/// tiles, those holding a visible texel (or one a filtered sample inside them
/// may read: a texel's reach around them) gathered into few rectangles. Drawn
/// no smaller than about its size, only those rectangles change any pixel.
class TileCoverage {
public:
    /// A rectangle of texels, [x0, x1) x [y0, y1), rows from the top.
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    /// The coverage of a picture in tiles of `tile` texels a side.
    static TileCoverage of(const Sprite& sprite, int tile = 16);

    const std::vector<Rect>& rects() const { return rects_; }
    /// The share of the picture's texels the rectangles hold (1: all of it).
    float share() const { return share_; }

private:
    std::vector<Rect> rects_;
    float share_ = 1.0f;
};

}  // namespace engine
