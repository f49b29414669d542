// The screens at every shape, as drawn: the floor down to the bottom edge of a
// tall phone, no block over the counter, a danger line that reads centred in
// both column layouts, a landscape field as tall as the screen, locks on shut
// levels, and a menu cross-fade that keeps its colour.
#include "WindowProbe.h"

#include "engine/prefs/PrefStore.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "play/ColumnsController.h"
#include "shell/LevelCatalogue.h"

#include <algorithm>
#include <string>

namespace huedrop::test {
namespace {

class ShapePixels : public ScenePicture {
protected:
    static GameHarness::Options sized(int w, int h) {
        GameHarness::Options o;
        o.width = w;
        o.height = h;
        return o;
    }
    static float chroma(engine::Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
    // True when some pixel of the rectangle looks like the colour.
    static bool anyLike(const Picture& shot, const engine::Rect& r, engine::Color colour) {
        for (float y = r.y; y < r.y + r.height; y += 2.0f)
            for (float x = r.x; x < r.x + r.width; x += 2.0f)
                if (distance(shot.at(x, y), colour) < 0.08f) return true;
        return false;
    }
};

TEST_F(ShapePixels, OnATallPhoneTheFloorReachesTheBottomEdge) {
    GameHarness game(sized(1080, 2340));
    game.startLevel("0000");
    play(game, 30);
    Picture shot = take("shape_floor_tall");
    const engine::Color floor = shot.at(540.0f, onScreen(game, {0.0f, -20.0f, 0.0f}).y);
    for (float x : {3.0f, 540.0f, 1076.0f}) {
        EXPECT_TRUE(looksLike(shot.at(x, 2338.0f), floor, 0.03f)) << "x " << x;
        EXPECT_TRUE(looksLike(shot.at(x, onScreen(game, {0.0f, -6.0f, 0.0f}).y + 4.0f), floor, 0.08f)) << "x " << x;
    }
    // Not the background's gradient: the floor is dark.
    EXPECT_LT(std::max({floor.r, floor.g, floor.b}), 0.35f);
}

TEST_F(ShapePixels, NoBlockIsDrawnUnderTheCounterOrTheMeter) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2340}, std::pair{720, 1280}, std::pair{600, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        GameHarness game(sized(w, h));
        game.startLevel("0100");  // three columns
        play(game, 2);
        // Every column's falling block held at the highest point a spawn can take.
        auto& columns = game.component<ColumnsController>("Columns");
        for (int c = 0; c < 3; ++c) {
            engine::GameObject& block = *columns.objectsForColumn(c).back()->Type;
            const glm::vec3 anchor = columns.columns.at(std::size_t(c))->position();
            block.setPosition({anchor.x, anchor.y + float(columns.randomBlockHeight), anchor.z});
        }
        play(game, 30);
        for (int c = 0; c < 3; ++c) {
            engine::GameObject& block = *columns.objectsForColumn(c).back()->Type;
            block.setPosition({columns.columns.at(std::size_t(c))->position().x, 150.0f, 0.0f});
        }
        Picture shot = take("shape_top_" + std::to_string(w) + "x" + std::to_string(h));
        // (The pause button's own shades of blue come too close to a blue block to tell apart.)
        for (const char* path : {"Canvas/scoreText", "Canvas/Counter Caption", "Canvas/StarMeter"}) {
            const engine::Rect r = game.component<engine::RectTransform>(path).screenRect();
            for (int c = 0; c < 3; ++c) {
                const engine::Color colour = columns.colors.at(std::size_t(columns.objectsForColumn(c).back()->Color))->color;
                EXPECT_FALSE(anyLike(shot, r, colour)) << path << ", column " << c;
            }
        }
        // And the highest block is on screen below them all.
        const float top = onScreen(game, {0.0f, 154.0f, 0.0f}).y;
        for (const char* path : {"Canvas/Counter Caption", "Canvas/StarMeter", "Canvas/PauseButton"}) {
            const engine::Rect r = game.component<engine::RectTransform>(path).screenRect();
            EXPECT_GT(top, r.y + r.height) << path;
        }
    }
}

TEST_F(ShapePixels, TheDangerLineRunsAcrossTheWholeScreenInBothLayouts) {
    for (const char* level : {"0000", "0100"}) {  // two columns, then three
        for (auto [w, h] : {std::pair{540, 960}, std::pair{960, 540}}) {
            SCOPED_TRACE(std::string(level) + " at " + std::to_string(w) + "x" + std::to_string(h));
            GameHarness game(sized(w, h));
            game.startLevel(level);
            play(game, 30);
            // The level's banner is drawn over the field while it shows, the line included.
            ASSERT_TRUE(game.runUntil([&] { return game.component<engine::CanvasGroup>("Canvas/Level Banner").alpha == 0.0f; }, 5.0));
            engine::GameObject& goal = game.object("Goal");
            goal.child(0).requireComponent<engine::SpriteRenderer>().color = engine::Color::white();
            play(game, 1);
            goal.child(0).requireComponent<engine::SpriteRenderer>().color = engine::Color::white();  // held for the picture
            Picture shot = take(std::string("shape_goal_") + level + "_" + std::to_string(w));
            const float y = onScreen(game, goal.position()).y;
            // The glow band of the line is lighter than the sky on both sides, out to both edges.
            const engine::Color above = shot.at(float(w) / 2, y - 20.0f);
            for (float x : {1.0f, float(w) * 0.25f, float(w) * 0.75f, float(w) - 2.0f}) {
                const engine::Color on = shot.at(x, y);
                EXPECT_GT(on.r + on.g + on.b, above.r + above.g + above.b + 0.1f) << "x " << x;
            }
        }
    }
}

TEST_F(ShapePixels, ALandscapeFieldIsAsTallAsTheScreenWithTheCounterBesideIt) {
    GameHarness game(sized(960, 540));
    game.startLevel("0100");
    play(game, 30);
    const float floorTop = onScreen(game, {0.0f, 0.0f, 0.0f}).y;
    const float fullStack = onScreen(game, {0.0f, 96.0f, 0.0f}).y;
    EXPECT_GT(floorTop, 540.0f * 0.95f);
    EXPECT_LT(floorTop, 540.0f);
    EXPECT_LT(fullStack, 540.0f * 0.4f) << "twelve blocks take well over half the height";
    // The counter sits beside the columns, not above them.
    const engine::Rect counter = game.component<engine::RectTransform>("Canvas/scoreText").screenRect();
    const float leftColumn = onScreen(game, {-30.0f, 0.0f, 0.0f}).x;
    EXPECT_LT(counter.x + counter.width, leftColumn);
}

TEST_F(ShapePixels, AShutLevelShowsALockAndNothingOfTheBackgroundThroughIt) {
    GameHarness game;
    game.load("Main");
    play(game, 60);
    const std::string panel = "Canvas/Scroll-Snap/Theme 1/";
    Picture shot = take("shape_lock");
    const glm::vec2 badge = centreOf(game, panel + "Level 2 Lock");
    EXPECT_TRUE(looksLike(shot.at(badge.x - 8.0f, badge.y + 8.0f), engine::Color::white(), 0.12f)) << "the lock on level 2";
    EXPECT_FALSE(game.object(panel + "Level 1 Lock").activeSelf()) << "no lock on the open level";
    const glm::vec2 openCorner = centreOf(game, panel + "Level 1 Lock");
    EXPECT_GT(distance(shot.at(openCorner.x - 8.0f, openCorner.y + 8.0f), engine::Color::white()), 0.2f);

    // The same shut tile over a black background instead of the world's picture.
    const glm::vec2 tile = centreOf(game, panel + "Level 6");
    const engine::Color before = shot.at(tile.x + 30.0f, tile.y + 10.0f);
    engine::GameObject& bg = game.object("Canvas/BG");
    bg.requireComponent<engine::Image>().color = engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
    for (int k = 0; k < bg.childCount(); ++k) bg.child(k).setActive(false);
    play(game, 1);
    Picture dark = take("shape_lock_dark");
    EXPECT_TRUE(looksLike(dark.at(tile.x + 30.0f, tile.y + 10.0f), before, 0.01f)) << "the background shows through a shut tile";
    EXPECT_GT(distance(dark.at(4.0f, 4.0f), shot.at(4.0f, 4.0f)), 0.3f) << "the background did change";
}

TEST_F(ShapePixels, TheMenusCrossFadeKeepsItsColourAllTheWay) {
    GameHarness game;
    for (int g = 0; g < 4; ++g)
        for (int j = 0; j < 10; ++j) engine::PrefStore::current().setInt(LevelCatalogue::levelId(g, j), 99);  // every world open
    game.load("Main");
    play(game, 30);
    game.component<engine::ScrollSnap>("Canvas/Scroll-Snap").goToPanel(1);
    // From the first world's greens to the second's warm pinks, low on the screen.
    float lowest = 1.0f, first = -1.0f, last = 0.0f;
    for (int f = 0; f < 100; ++f) {
        play(game, 1);
        const Picture shot = take("shape_fade");
        const float c = chroma(shot.at(270.0f, 900.0f));
        if (first < 0) first = c;
        last = c;
        lowest = std::min(lowest, c);
    }
    EXPECT_GT(lowest, 0.6f * std::min(first, last)) << "the fade dipped to grey: chroma " << lowest << " between " << first
                                                   << " and " << last;
}

}  // namespace
}  // namespace huedrop::test
