// The game's pictures come out the same whichever thread paints them and
// whatever it painted before: the painting workers reuse raster memory.
#include "engine/render/Raster.h"
#include "scenes/Art.h"
#include "scenes/ArtParts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace huedrop::art {
namespace {

struct Picture {
    std::string name;
    std::function<engine::SpriteRef()> paint;
};

std::vector<Picture> everyPicture() {
    std::vector<Picture> all;
    for (int t = 0; t < 4; ++t) {
        all.push_back({"decoration " + std::to_string(t), [t] { return make::decoration(t); }});
        all.push_back({"background " + std::to_string(t), [t] { return make::background(t); }});
    }
    for (int i = 0; i <= int(Icon::White); ++i) all.push_back({"icon " + std::to_string(i), [i] { return make::icon(Icon(i)); }});
    all.push_back({"glyph sheet", [] { return make::glyphSheet(); }});
    return all;
}

TEST(ArtPictures, PaintedOneAfterAnotherOnReusedMemoryEachIsAsPaintedAlone) {
    const std::vector<Picture> pictures = everyPicture();
    // Each alone, in the opposite order, with nothing kept: on fresh memory.
    std::vector<engine::SpriteRef> alone(pictures.size());
    for (std::size_t i = pictures.size(); i-- > 0;) alone[i] = pictures[i].paint();
    // As a painting worker does: every picture in turn, on the memory the last ones left.
    const engine::Raster::Reuse reuse;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const engine::SpriteRef reused = pictures[i].paint();
        ASSERT_TRUE(alone[i] && reused) << pictures[i].name;
        EXPECT_EQ(reused->width, alone[i]->width) << pictures[i].name;
        EXPECT_EQ(reused->height, alone[i]->height) << pictures[i].name;
        EXPECT_TRUE(reused->pixels == alone[i]->pixels) << pictures[i].name << " differs";
    }
}

}  // namespace
}  // namespace huedrop::art
