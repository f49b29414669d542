#include "WindowProbe.h"

#include "engine/prefs/PrefStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "scenes/Art.h"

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

}  // namespace
}  // namespace huedrop::test
