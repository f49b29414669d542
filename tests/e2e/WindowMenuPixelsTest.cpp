#include "WindowProbe.h"

#include "engine/prefs/PrefStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "scenes/Art.h"
#include "shell/LevelCatalogue.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace huedrop::test {
namespace {

class MenuPixels : public ScenePicture {};

// The colour of the level button's face, read from its own picture.
engine::Color buttonFace() {
    auto sprite = art::icon(art::Icon::Button);
    const std::uint32_t p = sprite->pixels[std::size_t(60 * sprite->width + 10)];
    return engine::Color::rgb255(int(p & 0xff), int((p >> 8) & 0xff), int((p >> 16) & 0xff));
}
const engine::Color gold = engine::Color::rgb255(255, 204, 58);

// A point of the button's face clear of its number and stars.
glm::vec2 facePoint(GameHarness& game, const std::string& path) {
    const engine::Rect r = game.component<engine::RectTransform>(path).screenRect();
    return {r.x + r.width * 0.12f, r.y + r.height * 0.5f};
}

TEST_F(MenuPixels, FourGroupPanelsShowOpenAndShutLevelsAsTheRecordsSay) {
    GameHarness game;
    // Three stars on level 1 open levels 2 to 4 of the first group; level 5 needs four.
    engine::PrefStore::current().setInt("0000", 4);
    game.load("Main");
    play(game, 90);
    Picture first = take("menu_theme1");
    for (int level : {1, 2, 3, 4, 11})
        EXPECT_TRUE(looksLike(first.at(facePoint(game, "Canvas/Scroll-Snap/Theme 1/Level " + std::to_string(level)).x,
                                       facePoint(game, "Canvas/Scroll-Snap/Theme 1/Level " + std::to_string(level)).y),
                              buttonFace()))
            << "level " << level << " should be open";
    for (int level : {5, 10}) {
        const glm::vec2 p = facePoint(game, "Canvas/Scroll-Snap/Theme 1/Level " + std::to_string(level));
        EXPECT_GT(distance(first.at(p.x, p.y), buttonFace()), 0.15f) << "level " << level << " should look shut";
    }
    // Level 1 holds three lit stars; level 2, with no record, none.
    for (int k = 1; k <= 3; ++k) {
        const glm::vec2 lit = centreOf(game, "Canvas/Scroll-Snap/Theme 1/Level 1/Stars/Star " + std::to_string(k));
        EXPECT_TRUE(looksLike(first.at(lit.x, lit.y), gold, 0.1f)) << "star " << k;
        const glm::vec2 unlit = centreOf(game, "Canvas/Scroll-Snap/Theme 1/Level 2/Star Slots/Star " + std::to_string(k));
        EXPECT_GT(distance(first.at(unlit.x, unlit.y), gold), 0.3f) << "star slot " << k;
    }

    // The other three groups are locked: their first level looks shut, behind the lock overlay.
    auto& carousel = game.component<engine::ScrollSnap>("Canvas/Scroll-Snap");
    for (int g = 2; g <= 4; ++g) {
        carousel.goToPanel(g - 1);
        play(game, 90);
        ASSERT_EQ(carousel.currentPanel(), g - 1);
        Picture shot = take("menu_theme" + std::to_string(g));
        const std::string panel = "Canvas/Scroll-Snap/Theme " + std::to_string(g);
        const glm::vec2 p = facePoint(game, panel + "/Level 1");
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LT(p.x, float(shot.width));
        EXPECT_GT(distance(shot.at(p.x, p.y), buttonFace()), 0.15f) << "group " << g;
        // The carousel brought the group's own background.
        EXPECT_GT(distance(shot.at(5, 5), first.at(5, 5)), 0.1f) << "group " << g << " keeps the first group's background";
    }
}

double channel(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(engine::Color c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }
double contrast(engine::Color a, engine::Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(MenuPixels, EveryWorldsTilesAreRingedApartFromItsBackgroundAsDrawn) {
    // Each world open in turn, at the reference size and on a tall phone: the rim just
    // outside a tile's left side against the background in the gap beside it.
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 2340}}) {
        GameHarness::Options options;
        options.width = width;
        options.height = height;
        GameHarness game(options);
        for (int g = 0; g < 4; ++g)
            for (int j = 0; j < 10; ++j) engine::PrefStore::current().setInt(LevelCatalogue::levelId(g, j), 1 << 20);
        game.load("Main");
        auto& carousel = game.component<engine::ScrollSnap>("Canvas/Scroll-Snap");
        const float scale = float(width) / 540.0f;
        for (int g = 0; g < 4; ++g) {
            carousel.goToPanel(g);
            play(game, 120);
            ASSERT_EQ(carousel.currentPanel(), g);
            const std::string where = "World " + std::to_string(g + 1) + " at " + std::to_string(width) + "x" + std::to_string(height);
            Picture shot = take("menu_rims_" + std::to_string(g + 1) + "_" + std::to_string(width));
            for (int level = 1; level <= 11; ++level) {
                const engine::Rect tile = engine::RectTransform::rectOf(
                    game.object("Canvas/Scroll-Snap/Theme " + std::to_string(g + 1) + "/Level " + std::to_string(level)));
                // Along the side, so that a star of the night sky in the gap here and there does not decide.
                std::vector<double> ratios;
                for (int k = 0; k < 5; ++k) {
                    const float y = tile.y + tile.height * (0.3f + 0.1f * float(k));
                    ratios.push_back(contrast(shot.at(tile.x - 1.5f * scale, y), shot.at(tile.x - 7.5f * scale, y)));
                }
                std::nth_element(ratios.begin(), ratios.begin() + 2, ratios.end());
                EXPECT_GE(ratios[2], 3.0) << "level " << level << ", " << where;
            }
        }
    }
}

}  // namespace
}  // namespace huedrop::test
