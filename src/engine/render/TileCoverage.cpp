#include "engine/render/TileCoverage.h"

#include <algorithm>

namespace engine {

TileCoverage TileCoverage::of(const Sprite& sprite, int tile) {
    TileCoverage coverage;
    const int w = sprite.width, h = sprite.height;
    if (w <= 0 || h <= 0 || tile <= 0 || sprite.pixels.size() < std::size_t(w) * std::size_t(h)) {
        coverage.share_ = 0.0f;
        return coverage;
    }
    const int across = (w + tile - 1) / tile, down = (h + tile - 1) / tile;
    // A tile counts when any texel within one of it is seen: a linear filter
    // reads the texels on both sides of a sample near the tile's edge.
    auto seen = [&](int tx, int ty) {
        const int x0 = std::max(0, tx * tile - 1), x1 = std::min(w, (tx + 1) * tile + 1);
        const int y0 = std::max(0, ty * tile - 1), y1 = std::min(h, (ty + 1) * tile + 1);
        for (int y = y0; y < y1; ++y) {
            const std::uint32_t* row = sprite.pixels.data() + std::size_t(y) * std::size_t(w);
            if (std::any_of(row + x0, row + x1, [](std::uint32_t p) { return (p >> 24) != 0; })) return true;
        }
        return false;
    };
    // Runs of seen tiles along each row of tiles; a run just like the one above
    // it lengthens that rectangle instead of starting one.
    std::vector<Rect> open;  // the rectangles reaching the row above
    long long texels = 0;
    for (int ty = 0; ty <= down; ++ty) {
        std::vector<Rect> runs;
        for (int tx = 0; ty < down && tx < across;) {
            if (!seen(tx, ty)) {
                ++tx;
                continue;
            }
            const int first = tx;
            while (tx < across && seen(tx, ty)) ++tx;
            runs.push_back({first * tile, ty * tile, std::min(w, tx * tile), std::min(h, (ty + 1) * tile)});
        }
        std::vector<Rect> next;
        for (Rect& run : runs) {
            auto above = std::find_if(open.begin(), open.end(), [&](const Rect& r) { return r.x0 == run.x0 && r.x1 == run.x1; });
            if (above != open.end()) {
                above->y1 = run.y1;
                next.push_back(*above);
                open.erase(above);
            } else {
                next.push_back(run);
            }
        }
        for (const Rect& done : open) {
            coverage.rects_.push_back(done);
            texels += (long long)(done.x1 - done.x0) * (done.y1 - done.y0);
        }
        open = std::move(next);
    }
    // Top to bottom, left to right: the order the picture's rows are drawn in.
    std::sort(coverage.rects_.begin(), coverage.rects_.end(),
              [](const Rect& a, const Rect& b) { return a.y0 != b.y0 ? a.y0 < b.y0 : a.x0 < b.x0; });
    coverage.share_ = float(double(texels) / (double(w) * double(h)));
    return coverage;
}

}  // namespace engine
