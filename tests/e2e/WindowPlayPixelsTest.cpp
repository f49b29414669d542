#include "WindowProbe.h"

#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldPass.h"
#include "engine/ui/CanvasGroup.h"
#include "play/BlockController.h"
#include "play/ColumnsController.h"
#include "scenes/Art.h"
#include "scenes/GameSceneLayout.h"
#include "shell/GameManager.h"

namespace huedrop::test {
namespace {

class PlayPixels : public ScenePicture {
protected:
    // The newest block of column 0 while it is still falling, or nullptr.
    static engine::GameObject* fallingBlock(GameHarness& game) {
        auto& columns = game.component<ColumnsController>("Columns");
        if (columns.instantiatedObjectsColumn1.empty()) return nullptr;
        engine::GameObject* block = columns.instantiatedObjectsColumn1.back()->Type.get();
        if (!block || block->requireComponent<BlockController>().collided) return nullptr;
        return block;
    }
    // A point of a block's front face clear of its glyph (the mark keeps to
    // the middle), away from the bevel: where its body colour shows.
    static glm::vec3 bodyPoint(const engine::GameObject& block) {
        return block.position() + glm::vec3(-0.28f, 0.28f, 0.5f) * gamelayout::blockEdge;
    }
};

TEST_F(PlayPixels, FallingBlockShowsItsColourAndTakesTheNextOneAfterATapOnItsStrip) {
    GameHarness game;
    game.startLevel("0000");
    play(game, 40);  // the cover has cleared
    // The level's banner is drawn over the blocks while it shows.
    auto& banner = game.component<engine::CanvasGroup>("Canvas/Level Banner");
    ASSERT_TRUE(game.runUntil([&] { return banner.alpha == 0.0f && fallingBlock(game) != nullptr; }, 5.0));
    engine::GameObject* block = fallingBlock(game);
    auto& columns = game.component<ColumnsController>("Columns");
    const int before = columns.instantiatedObjectsColumn1.back()->Color;

    Picture falling = take("play_falling");
    const glm::vec2 at = onScreen(game, bodyPoint(*block));
    ASSERT_GT(at.y, 0.0f);
    ASSERT_LT(at.y, float(falling.height));
    EXPECT_TRUE(looksLike(falling.at(at.x, at.y), columns.colors.at(std::size_t(before))->color));

    // A tap on the left strip recolours the block falling in it.
    game.tap(float(columns.areaSize) * 0.5f, float(engine::Screen::height()) * 0.6f);
    play(game, 1);
    ASSERT_EQ(fallingBlock(game), block) << "the block landed before the tap could be seen";
    const int after = columns.instantiatedObjectsColumn1.back()->Color;
    ASSERT_NE(after, before);
    Picture recoloured = take("play_recoloured");
    const glm::vec2 now = onScreen(game, bodyPoint(*block));
    EXPECT_TRUE(looksLike(recoloured.at(now.x, now.y), columns.colors.at(std::size_t(after))->color));
    EXPECT_GT(distance(recoloured.at(now.x, now.y), columns.colors.at(std::size_t(before))->color), 0.2f);
}

TEST_F(PlayPixels, TheLevelBannerHidesABlockFallingBehindItsWords) {
    GameHarness game;
    game.startLevel("0000");
    play(game, 40);  // the cover has cleared; the banner shows until 1.55 s
    auto& banner = game.component<engine::CanvasGroup>("Canvas/Level Banner");
    // A block's face, well inside the plate, while the banner shows in full.
    auto behind = [&](engine::GameObject& block) {
        const engine::Rect plate = game.component<engine::RectTransform>("Canvas/Level Banner/Plate").screenRect();
        const glm::vec2 p = onScreen(game, bodyPoint(block));
        return p.x > plate.x + 20.0f && p.x < plate.x + plate.width - 20.0f && p.y > plate.y + 20.0f &&
               p.y < plate.y + plate.height - 20.0f;
    };
    ASSERT_TRUE(game.runUntil([&] {
        engine::GameObject* block = fallingBlock(game);
        return block && banner.alpha == 1.0f && behind(*block);
    }, 3.0)) << "no block fell behind the banner while it showed";
    engine::GameObject* block = fallingBlock(game);
    auto& columns = game.component<ColumnsController>("Columns");
    const engine::Color body = columns.colors.at(std::size_t(columns.instantiatedObjectsColumn1.back()->Color))->color;
    Picture shot = take("play_banner");
    const glm::vec2 at = onScreen(game, bodyPoint(*block));
    EXPECT_TRUE(looksLike(shot.at(at.x, at.y), art::cardColor, 0.03f)) << "the banner's plate is drawn over the block";
    EXPECT_GT(distance(shot.at(at.x, at.y), body), 0.2f);
}

TEST_F(PlayPixels, FullColumnAndGoalMarkerStayOnScreenAtEveryWindowShape) {
    for (auto [w, h] : {std::pair{540, 960}, {1080, 1920}, {960, 540}, {400, 1000}}) {
        GameHarness::Options options;
        options.width = w;
        options.height = h;
        GameHarness game(options);
        game.startLevel("0100");
        play(game, 30);
        // The top of a twelfth block in the outer columns, the floor under them, and the goal line.
        auto& columns = game.component<ColumnsController>("Columns");
        for (const auto& handle : columns.columns) {
            engine::GameObject* anchor = handle.get();
            ASSERT_NE(anchor, nullptr);
            const float x = anchor->position().x;
            for (glm::vec3 p : {glm::vec3(x - 4, 96, 4), glm::vec3(x + 4, 96, 4), glm::vec3(x - 4, 0, 4)}) {
                const glm::vec2 s = onScreen(game, p);
                EXPECT_GE(s.x, 0.0f) << w << "x" << h;
                EXPECT_LE(s.x, float(w)) << w << "x" << h;
                EXPECT_GE(s.y, 0.0f) << w << "x" << h;
                EXPECT_LE(s.y, float(h)) << w << "x" << h;
            }
        }
        const glm::vec2 goal = onScreen(game, game.object("Goal").position());
        EXPECT_GT(goal.y, 0.0f);
        EXPECT_LT(goal.y, float(h));
        take("play_shape_" + std::to_string(w) + "x" + std::to_string(h));
    }
}

TEST_F(PlayPixels, ResultsScreenLightsTheStarsOfTheBestScore) {
    GameHarness game;
    // Best 3 on level "0000" (thresholds 2, 3, 4): two stars, though this play scored 1.
    engine::PrefStore::current().setInt("0000", 3);
    GameManager::levelParameters = GameManager::buildLevelParameters("0000");
    GameManager::levelParameters->emplace("score", "1");
    game.load("GameOver");
    play(game, 150);  // the lit stars land one by one
    Picture shot = take("results_two_stars");
    const engine::Color gold = engine::Color::rgb255(255, 204, 58);
    for (int k = 1; k <= 3; ++k) {
        const glm::vec2 c = centreOf(game, "Canvas/Card/Finite/Stars/Star " + std::to_string(k));
        if (k <= 2) EXPECT_TRUE(looksLike(shot.at(c.x, c.y), gold, 0.1f)) << "star " << k;
        else EXPECT_GT(distance(shot.at(c.x, c.y), gold), 0.3f) << "star " << k;
    }
}

}  // namespace
}  // namespace huedrop::test
