#include "engine/render/FrameDamage.h"

#include "engine/core/DrawHash.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Boxes together over this share of the target: one pass over it all costs less.
constexpr double mostShare = 0.6;
// More separate places of change than this are not joined pair by pair.
constexpr std::size_t mostJoined = 32;

}  // namespace

void FrameDamage::begin(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    columns_ = (width_ + tileSize - 1) / tileSize;
    rows_ = (height_ + tileSize - 1) / tileSize;
    tiles_.assign(std::size_t(columns_) * std::size_t(rows_), 0);
    salt_ = 0;
}

void FrameDamage::add(std::uint64_t fingerprint, float left, float top, float right, float bottom) {
    // A pixel past an edge by a rounding is still reached.
    left -= 1.0f;
    top -= 1.0f;
    right += 1.0f;
    bottom += 1.0f;
    // What is not a number can be anywhere.
    if (std::isnan(left) || std::isnan(top) || std::isnan(right) || std::isnan(bottom)) {
        left = top = 0.0f;
        right = float(width_);
        bottom = float(height_);
    }
    if (right < 0.0f || bottom < 0.0f || left >= float(width_) || top >= float(height_) || left > right || top > bottom)
        return;
    const int c0 = int(std::max(left, 0.0f)) / tileSize, c1 = int(std::min(right, float(width_ - 1))) / tileSize;
    const int r0 = int(std::max(top, 0.0f)) / tileSize, r1 = int(std::min(bottom, float(height_ - 1))) / tileSize;
    const std::uint64_t f = DrawHash::combine(fingerprint, salt_);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            std::uint64_t& tile = tiles_[std::size_t(r) * std::size_t(columns_) + std::size_t(c)];
            tile = DrawHash::combine(tile, f);
        }
}

void FrameDamage::addProjected(std::uint64_t fingerprint, const glm::mat4& viewProjection, const glm::vec3* points,
                               std::size_t count) {
    constexpr float far = std::numeric_limits<float>::infinity();
    float left = far, top = far, right = -far, bottom = -far;
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec4 clip = viewProjection * glm::vec4(points[i], 1.0f);
        // Behind the eye (never, with the renderer's cameras) a point has no place on screen.
        if (!(clip.w > 0.0f)) {
            addEverywhere(fingerprint);
            return;
        }
        const float x = (clip.x / clip.w + 1.0f) * 0.5f * float(width_);
        const float y = (1.0f - clip.y / clip.w) * 0.5f * float(height_);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    if (count > 0) add(fingerprint, left, top, right, bottom);
}

void FrameDamage::addEverywhere(std::uint64_t fingerprint) {
    add(fingerprint, 0.0f, 0.0f, float(width_), float(height_));
}

FrameDamage::TileBox FrameDamage::TileBox::joined(const TileBox& o) const {
    return {std::min(c0, o.c0), std::min(r0, o.r0), std::max(c1, o.c1), std::max(r1, o.r1)};
}

const std::vector<FrameDamage::Box>& FrameDamage::finish() {
    const bool sameTarget = known_ && shownWidth_ == width_ && shownHeight_ == height_;
    if (sameTarget) {
        dirtyBoxes();
    } else {
        boxes_.assign(1, Box{0, 0, width_, height_});
    }
    shown_.swap(tiles_);
    shownWidth_ = width_;
    shownHeight_ = height_;
    known_ = true;
    return boxes_;
}

void FrameDamage::dirtyBoxes() {
    // Runs of changed tiles in each row, grown downwards while the row below has the same run.
    std::vector<TileBox>& boxes = tileBoxes_;
    std::vector<TileBox>& open = open_;
    std::vector<TileBox>& next = next_;
    boxes.clear();
    open.clear();
    for (int r = 0; r < rows_; ++r) {
        next.clear();
        for (int c = 0; c < columns_;) {
            const auto changed = [&](int col) {
                const std::size_t i = std::size_t(r) * std::size_t(columns_) + std::size_t(col);
                return tiles_[i] != shown_[i];
            };
            if (!changed(c)) {
                ++c;
                continue;
            }
            int end = c + 1;
            while (end < columns_ && changed(end)) ++end;
            TileBox run{c, r, end, r + 1};
            const auto above = std::find_if(open.begin(), open.end(), [&](const TileBox& b) { return b.c0 == c && b.c1 == end; });
            if (above != open.end()) {
                run.r0 = above->r0;
                open.erase(above);
            }
            next.push_back(run);
            c = end;
        }
        boxes.insert(boxes.end(), open.begin(), open.end());
        open.swap(next);
    }
    boxes.insert(boxes.end(), open.begin(), open.end());
    // Changes scattered over many places are drawn in one box round them all:
    // joining pairs costs the cube of their number.
    if (boxes.size() > mostJoined) {
        TileBox all = boxes.front();
        for (const TileBox& box : boxes) all = all.joined(box);
        boxes.assign(1, all);
    }
    // Joined two at a time, the pair that adds the fewest tiles first (joins may
    // overlap, so fewest can be below none), until few enough are left.
    while (boxes.size() > mostBoxes) {
        std::size_t a = 0, b = 1;
        long best = std::numeric_limits<long>::max();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const long added = boxes[i].joined(boxes[j]).area() - boxes[i].area() - boxes[j].area();
                if (added < best) {
                    best = added;
                    a = i;
                    b = j;
                }
            }
        boxes[a] = boxes[a].joined(boxes[b]);
        boxes.erase(boxes.begin() + std::ptrdiff_t(b));
        // A box the join now holds would only be drawn twice.
        std::vector<TileBox>& kept = kept_;
        kept.clear();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (i == a || !boxes[a].holds(boxes[i])) kept.push_back(boxes[i]);
        boxes.swap(kept);
    }
    long tiles = 0;
    for (const TileBox& box : boxes) tiles += box.area();
    boxes_.clear();
    if (double(tiles) > mostShare * double(columns_) * double(rows_)) {
        boxes_.push_back(Box{0, 0, width_, height_});
        return;
    }
    for (const TileBox& box : boxes) {
        const int x = box.c0 * tileSize, y = box.r0 * tileSize;
        boxes_.push_back({x, y, std::min(box.c1 * tileSize, width_) - x, std::min(box.r1 * tileSize, height_) - y});
    }
}

}  // namespace engine
