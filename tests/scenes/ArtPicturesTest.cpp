// The game's pictures come out the same whichever thread paints them and
// whatever it painted before: the painting workers reuse raster memory.
#include "engine/render/Raster.h"
#include "scenes/Art.h"
#include "scenes/ArtParts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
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
    std::vector<engine::SpriteRef> reused;
    {
        // As a painting worker does: every picture in turn, on the memory the last ones left.
        std::thread worker([&] {
            const engine::Raster::Reuse reuse;
            for (const Picture& p : pictures) reused.push_back(p.paint());
        });
        worker.join();
    }
    ASSERT_EQ(reused.size(), pictures.size());
    // In the opposite order, each on fresh memory.
    for (std::size_t i = pictures.size(); i-- > 0;) {
        const engine::SpriteRef alone = pictures[i].paint();
        ASSERT_TRUE(alone && reused[i]) << pictures[i].name;
        EXPECT_EQ(reused[i]->width, alone->width) << pictures[i].name;
        EXPECT_EQ(reused[i]->height, alone->height) << pictures[i].name;
        EXPECT_TRUE(reused[i]->pixels == alone->pixels) << pictures[i].name << " differs";
    }
}

}  // namespace
}  // namespace huedrop::art
