/*
 * Feeds FrameDamage whole frames of fingerprinted boxes and checks the boxes it says must be drawn
 * again. A FrameDamage object carries the last frame over to the next, so the order of frames
 * within a test matters: the first is a baseline, and its result is often dropped. Where the whole
 * target is expected the boxes are compared exactly. Elsewhere single points are probed, which
 * leaves the split into boxes open.
 */
#include "engine/render/FrameDamage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine::test {
namespace {

using Box = FrameDamage::Box;
constexpr int T = FrameDamage::tileSize;

// One frame of draws: a fingerprint and a box (left, top, right, bottom) each.
struct Draw {
    std::uint64_t print;
    float left, top, right, bottom;
};

// Runs one full begin, add, finish cycle. The draws go in by list order, which counts as part of
// the frame, and what is remembered for the next call lives in damage.
std::vector<Box> frame(FrameDamage& damage, const std::vector<Draw>& draws, int width = 16 * T, int height = 24 * T) {
    damage.begin(width, height);
    for (const Draw& d : draws) damage.add(d.print, d.left, d.top, d.right, d.bottom);
    return damage.finish();
}

// Right and bottom edges are exclusive: a box at 0 that is 100 wide covers x = 99 but not 100. An
// empty list covers nothing, so a negative probe alone also passes when no box came back.
bool covers(const std::vector<Box>& boxes, int x, int y) {
    for (const Box& b : boxes)
        if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height) return true;
    return false;
}

// Draw 1 is a backdrop over the whole default target, the other two are small. Tests that need a
// change edit a copy.
const std::vector<Draw> scene = {{1, 0, 0, 16 * T, 24 * T}, {2, 100, 100, 140, 140}, {3, 300, 500, 330, 530}};

TEST(FrameDamage, TheFirstFrameAndAnyNewSizeAreDrawnWholeAndAnUnchangedFrameNotAtAll) {
    FrameDamage damage;
    EXPECT_EQ(frame(damage, scene), (std::vector<Box>{{0, 0, 16 * T, 24 * T}}));
    EXPECT_TRUE(frame(damage, scene).empty());
    // Same draws, other height: the size alone discards the baseline, and the box is cut to the
    // new 20 tiles although the backdrop still reaches down 24.
    EXPECT_EQ(frame(damage, scene, 16 * T, 20 * T), (std::vector<Box>{{0, 0, 16 * T, 20 * T}}));
    EXPECT_TRUE(frame(damage, scene, 16 * T, 20 * T).empty());
    damage.forget();
    EXPECT_EQ(frame(damage, scene, 16 * T, 20 * T), (std::vector<Box>{{0, 0, 16 * T, 20 * T}}));
}

TEST(FrameDamage, AMovedDrawDirtiesWhereItWasAndWhereItIsOnly) {
    FrameDamage damage;
    frame(damage, scene);
    std::vector<Draw> moved = scene;
    // The fingerprint stays 2 and only the box moves, so position by itself has to count as a
    // change.
    moved[1] = {2, 200, 100, 240, 140};
    const std::vector<Box> boxes = frame(damage, moved);
    ASSERT_FALSE(boxes.empty());
    // First and last pixels of both places: 100 to 139 is the old one, 200 to 239 the new one,
    // since 140 and 240 are exclusive.
    for (int x : {100, 139, 200, 239})
        for (int y : {100, 139}) EXPECT_TRUE(covers(boxes, x, y)) << x << "," << y;
    // The other draw's tiles and the far corners are left alone.
    EXPECT_FALSE(covers(boxes, 310, 510));
    EXPECT_FALSE(covers(boxes, 5, 700));
    // Overlapping boxes would count twice here. Eight tiles is four for each place: a box of 40
    // pixels reaches at most two by two tiles as long as a tile is no smaller than that.
    long area = 0;
    for (const Box& b : boxes) area += long(b.width) * b.height;
    EXPECT_LE(area, 8L * T * T) << "more than the tiles the two places reach";
}

TEST(FrameDamage, DrawsInAnotherOrderOrWithAnotherLookDirtyTheirTiles) {
    FrameDamage damage;
    const std::vector<Draw> overlapping = {{1, 0, 0, 16 * T, 24 * T}, {5, 60, 60, 90, 90}, {6, 70, 70, 100, 100}};
    frame(damage, overlapping);
    // The same draws, the two small ones swapped: where they overlap, the other is on top.
    const std::vector<Box> swapped = frame(damage, {overlapping[0], overlapping[2], overlapping[1]});
    // The draws share 70 to 90 on both axes, so 80 is a point where the order shows.
    EXPECT_TRUE(covers(swapped, 80, 80));
    EXPECT_FALSE(covers(swapped, 400, 400));
    // Puts the first order back as the baseline, so that the salt is all that differs in the next
    // frame.
    frame(damage, overlapping);
    // A salt (a clip) folded into what follows counts as another look.
    damage.begin(16 * T, 24 * T);
    damage.add(1, 0, 0, 16 * T, 24 * T);
    // Set after the backdrop is added, so only draws 5 and 6 take the salt. Set before it, the
    // whole target would count as changed and the probe at 400 would fail.
    damage.setSalt(42);
    damage.add(5, 60, 60, 90, 90);
    damage.add(6, 70, 70, 100, 100);
    const std::vector<Box> salted = damage.finish();
    // Only draw 5 covers 65, as draw 6 starts at 70.
    EXPECT_TRUE(covers(salted, 65, 65));
    EXPECT_FALSE(covers(salted, 400, 400));
}

TEST(FrameDamage, ManyScatteredChangesBecomeAFewBoxesAndMostOfTheTargetBecomesAll) {
    FrameDamage damage;
    std::vector<Draw> dots;
    dots.push_back({1, 0, 0, 16 * T, 24 * T});
    // Five columns three tiles apart and four rows five tiles apart. Dot 7 is in column 2, row 1,
    // so it starts at 6 * T + 4, 5 * T + 4.
    for (int i = 0; i < 20; ++i) dots.push_back({std::uint64_t(10 + i), float(i % 5) * 3 * T + 4, float(i / 5) * 5 * T + 4, float(i % 5) * 3 * T + 12, float(i / 5) * 5 * T + 12});
    frame(damage, dots);
    std::vector<Draw> changed = dots;
    // Starts at 1 to leave the backdrop's fingerprint alone; the same holds for the specks below.
    for (std::size_t i = 1; i < changed.size(); ++i) changed[i].print += 100;
    const std::vector<Box> boxes = frame(damage, changed);
    ASSERT_FALSE(boxes.empty());
    EXPECT_LE(boxes.size(), FrameDamage::mostBoxes);
    for (std::size_t i = 1; i < changed.size(); ++i)
        EXPECT_TRUE(covers(boxes, int(changed[i].left) + 2, int(changed[i].top) + 2)) << "dot " << i;

    // Changes in many separate places of one corner: one box round them all.
    std::vector<Draw> specks;
    specks.push_back({1, 0, 0, 16 * T, 24 * T});
    for (int i = 0; i < 40; ++i) {
        // Every second tile of four columns and ten rows, the last at column 6, row 18. One box
        // round them needs about 7 by 19 tiles, 133, which fits the limit of 160 below and is far
        // from the target's 384.
        const float x = float((i % 4) * 2) * T + 8, y = float((i / 4) * 2) * T + 8;
        specks.push_back({std::uint64_t(500 + i), x, y, x + 8, y + 8});
    }
    frame(damage, specks);
    for (std::size_t i = 1; i < specks.size(); ++i) specks[i].print += 100;
    const std::vector<Box> round = frame(damage, specks);
    ASSERT_EQ(round.size(), 1u);
    for (std::size_t i = 1; i < specks.size(); ++i) EXPECT_TRUE(covers(round, int(specks[i].left) + 2, int(specks[i].top) + 2));
    EXPECT_LE(long(round[0].width) * round[0].height, 8L * 20 * T * T);

    // The backdrop itself changed: everything is drawn, in one box.
    std::vector<Draw> backdrop = changed;
    // The frame before this one was the specks, so the small draws differ too, but the backdrop's
    // new fingerprint is enough to reach every tile.
    backdrop[0].print = 99;
    EXPECT_EQ(frame(damage, backdrop), (std::vector<Box>{{0, 0, 16 * T, 24 * T}}));
}

TEST(FrameDamage, DrawsOutsideTheTargetReachNoTileAndOnesOfNoKnownPlaceReachAll) {
    FrameDamage damage;
    frame(damage, scene);
    std::vector<Draw> more = scene;
    more.push_back({7, -500, -500, -10, -10});
    more.push_back({8, 10000, 10000, 20000, 20000});
    // The list of draws has grown, yet no tile is touched by the new ones, so nothing is to be
    // drawn.
    EXPECT_TRUE(frame(damage, more).empty());
    // NAN compares false with everything, so no range of tiles can be worked out from this left
    // edge.
    more.push_back({9, NAN, 0, 10, 10});
    EXPECT_EQ(frame(damage, more), (std::vector<Box>{{0, 0, 16 * T, 24 * T}}));
    // A box that ends short of a tile's edge on a target that is not whole tiles still keeps within it.
    FrameDamage odd;
    frame(odd, {{1, 0, 0, 100, 70}}, 100, 70);
    // Only the fingerprint changes, and the box must stop at 100 by 70 rather than at the end of
    // the last tile.
    const std::vector<Box> edge = frame(odd, {{2, 0, 0, 100, 70}}, 100, 70);
    EXPECT_EQ(edge, (std::vector<Box>{{0, 0, 100, 70}}));
}

}  // namespace
}  // namespace engine::test
