#include "app/Bot.h"

#include "app/Report.h"
#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "shell/GameManager.h"
#include "shell/LevelCatalogue.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace huedrop::app {
namespace {

TEST(Bot, CompletesThreeElseMatchesTheBlockBelowElseLeavesTheColour) {
    struct Case {
        std::vector<int> landed;
        int colors;
        std::optional<int> target;
    };
    const Case cases[] = {
        {{}, 2, std::nullopt},           // on the ground any colour starts a run
        {{0}, 2, 0},                     // one below: make a pair
        {{0, 1}, 2, 1},                  // the top one counts, not the one under it
        {{1, 1}, 2, 1},                  // two alike: complete three
        {{2, 2}, 3, 2},
        {{0, Bot::stone}, 3, std::nullopt},  // a stone cannot be matched
        {{1, 1, Bot::stone}, 2, std::nullopt},
        {{2}, 2, std::nullopt},          // a colour the level does not have
    };
    for (const Case& c : cases) EXPECT_EQ(Bot::targetColor(c.landed, c.colors), c.target);
}

TEST(Bot, TapsNeededFollowTheColourCycle) {
    const int cases[][4] = {
        // current, target, colours, taps
        {0, 0, 2, 0}, {0, 1, 2, 1}, {1, 0, 2, 1}, {0, 1, 3, 1}, {0, 2, 3, 2}, {2, 0, 3, 1}, {2, 1, 3, 2}, {1, 1, 3, 0},
        {Bot::stone, 0, 2, 0}, {0, 5, 3, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Bot::tapsNeeded(c[0], c[1], c[2]), c[3]) << c[0] << "->" << c[1] << " of " << c[2];
}

TEST(Bot, TapsInsideTheColumnsStripAtEveryScreenWidth) {
    for (int width : {540, 541, 1080, 1081, 100, 17}) {
        for (int columns : {2, 3}) {
            const int areaSize = width / columns;  // how the play field divides the screen
            for (int c = 0; c < columns; ++c) {
                const glm::vec2 p = Bot::tapPoint(c, columns, width, 960);
                EXPECT_GE(p.x, float(c * areaSize)) << width << " " << columns << " " << c;
                EXPECT_LT(p.x, float((c + 1) * areaSize)) << width << " " << columns << " " << c;
                EXPECT_FLOAT_EQ(p.y, 480);
            }
        }
    }
}

engine::GameObject& block(engine::Scene& scene, engine::GameObject& anchor, const char* material, float y, bool landed) {
    auto& b = scene.createObject("Block", &anchor);
    b.setLocalPosition({0, y, 0});
    b.addComponent<engine::Rigidbody>().setKinematic(landed);
    b.addComponent<engine::MeshRenderer>().material = std::make_shared<engine::Material>(engine::Material{material, engine::Color::white()});
    return b;
}

// Blocks listed out of height order, a broken (hidden) block, a stone and an empty column.
void buildField(engine::Scene& scene) {
    auto& columns = scene.createObject("Columns");
    auto& a0 = scene.createObject("0", &columns);
    auto& a1 = scene.createObject("1", &columns);
    scene.createObject("2", &columns);
    block(scene, a0, "redBlock", 2, true);
    block(scene, a0, "blueBlock", 0, true);
    block(scene, a0, "yellowBlock", 9, false);
    block(scene, a0, "blueBlock", 4, true).getComponent<engine::MeshRenderer>()->enabled = false;
    block(scene, a1, "stoneBlock", 0, true);
    block(scene, a1, "stoneBlock", 6, false);
}

TEST(Bot, ReadsTheColumnsAsAPlayerSeesThem) {
    test::GameHarness harness;
    engine::SceneManager::current().registerScene("Field", buildField);
    harness.load("Field");
    Bot bot;
    const auto views = bot.look(harness.object("Columns"), 3);
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].landed, (std::vector<int>{0, 1}));  // bottom to top by height
    EXPECT_EQ(views[0].falling, std::optional<int>(2));
    EXPECT_FLOAT_EQ(views[0].fallingHeight, 9);
    EXPECT_EQ(views[1].landed, (std::vector<int>{Bot::stone}));
    EXPECT_EQ(views[1].falling, std::optional<int>(Bot::stone));
    EXPECT_TRUE(views[2].landed.empty());
    EXPECT_FALSE(views[2].falling);
    EXPECT_EQ(bot.look(harness.object("Columns"), 2).size(), 2u);
    EXPECT_EQ(bot.look(harness.object("Columns"), 3)[0].landed, views[0].landed);  // the same when looked up again
}

TEST(Bot, TapsTheStripOfTheBlockThatNeedsAnotherColourAndReleasesNextFrame) {
    test::GameHarness harness;
    engine::SceneManager::current().registerScene("Game", buildField);  // the bot plays only in "Game"
    GameManager::levelParameters = GameManager::buildLevelParameters("0300");  // three columns, three colours
    harness.load("Game");
    Bot bot;
    engine::Input input;
    input.beginFrame();
    bot.feed(input);
    // Column 0: yellow falls on red, so it wants red: yellow -> blue -> red is two taps. Column 1 holds a stone.
    EXPECT_TRUE(input.pointerDown());
    EXPECT_EQ(input.pointerPosition(), Bot::tapPoint(0, 3, 540, 960));
    input.beginFrame();
    bot.feed(input);
    EXPECT_TRUE(input.pointerUp());
    EXPECT_TRUE(input.pointerDown());  // the material has not changed: it taps again
    EXPECT_EQ(bot.taps(), 2);

    engine::Clock::current().setTimeScale(0);  // paused: no taps
    input.beginFrame();
    bot.feed(input);
    EXPECT_FALSE(input.pointerDown());
    EXPECT_TRUE(input.pointerUp());
}

TEST(Bot, DoesNothingOutsideAPlay) {
    test::GameHarness harness;
    harness.load("Main");
    Bot bot;
    engine::Input input;
    for (int i = 0; i < 3; ++i) {
        input.beginFrame();
        bot.feed(input);
        EXPECT_FALSE(input.pointerDown());
    }
}

TEST(Bot, EarnsAStarOnFiniteLevelsOfEveryGroup) {
    // The first, a middle and the last finite level of each group (the last ones with stones), a few seeds each.
    for (const char* level : {"0000", "0005", "0009", "0100", "0105", "0109", "0200", "0205", "0209", "0300", "0305", "0309"}) {
        const auto [g, j] = LevelCatalogue::indices(level).value();
        int starred = 0;
        constexpr int plays = 4;
        for (std::uint64_t seed = 1; seed <= plays; ++seed) {
            const Report::Play play = Report::playOnce(level, seed);
            EXPECT_FALSE(play.capped) << level;
            EXPECT_EQ(play.errors, 0) << level;
            starred += LevelCatalogue::starsFor(g, j, play.score) >= 1 ? 1 : 0;
        }
        EXPECT_GE(starred, plays - 1) << level;
    }
}

}  // namespace
}  // namespace huedrop::app

namespace huedrop::app {
namespace {

TEST(Bot, OutlastsTheStrongestGravityOfTheEndlessLevels) {
    // 300 s of clock is far past the spawns after which the base gravity stops
    // growing (480 with two columns from -400, 840 with three from -300).
    for (const char* level : {"0010", "0310"}) {
        const Report::Play play = Report::playOnce(level, 5);
        EXPECT_TRUE(play.capped) << level << " overflowed with score " << play.score;
        EXPECT_GT(play.score, 900) << level;
        EXPECT_EQ(play.errors, 0) << level;
    }
}

}  // namespace
}  // namespace huedrop::app
