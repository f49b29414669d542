// The end of play (overflow, countdown), the leave to the results, and Reload.
#include "PlayFixture.h"

#include "engine/prefs/PrefTestSupport.h"

#include "engine/prefs/PrefFileFormat.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "shell/GameManager.h"

#include <chrono>
#include <thread>

namespace huedrop::test {
namespace {

class EndOfPlay : public PlayTest {
public:
    /// Stacks `count` landed blocks in a column with alternating colours, so nothing breaks.
    void stack(int column, int count) {
        for (int i = 0; i < count; ++i) landAs(column, i % 2);
    }
    engine::SpriteRenderer& marker() const { return h->object("Goal").child(0).requireComponent<engine::SpriteRenderer>(); }
};

TEST_F(EndOfPlay, The12thLandedBlockEndsPlayThe11thDoesNot) {
    start("0010");
    stack(0, 11);
    h->frame();
    EXPECT_FALSE(columns().gameover);
    landAs(0, 1 - list(0).at(10)->Color);
    EXPECT_EQ(columns().blocksPerColumn.at(0), 12);
    EXPECT_EQ(list(0).size(), 12u) << "no spawn once a column is full";
    h->frame();
    EXPECT_TRUE(columns().gameover);
    ASSERT_EQ(h->events("gameover").size(), 1u);
    EXPECT_EQ(h->events("gameover")[0]["reason"], "overflow");
    // Nothing spawns any more, anywhere.
    settle(1);
    Probe::spawnBlocks(columns(), 1);
    EXPECT_EQ(list(1).size(), 1u);
}

TEST_F(EndOfPlay, OverflowFadesTheGoalBurstsOnceAndLeavesASecondLater) {
    start("0105");  // finite, countdown 54: overflow ends it with countdown left
    stack(0, 8);
    landAs(1, 0);
    landAs(1, 0);
    landAs(1, 0);  // one break: score 1
    stack(0, 4);
    ASSERT_EQ(columns().blocksPerColumn.at(0), 12);
    marker().color = engine::Color{1, 1, 1, 0.9f};
    auto& burst = h->object("Goal").child(1).requireComponent<engine::ParticleSystem>();
    ASSERT_TRUE(h->runUntil([&] { return burst.playCount() > 0; }, 1.0));
    EXPECT_LT(marker().color.a, 0.1f);
    EXPECT_EQ(marker().color.a, 0.0f);
    const double burstAt = engine::Time::time();
    EXPECT_GT(burstAt, 0.3) << "the fade takes a while";
    ASSERT_TRUE(h->runUntil([] { return GameManager::levelParameters->count("score") > 0; }, 1.1));
    EXPECT_NEAR(engine::Time::time() - burstAt, 1.0, 0.02);
    EXPECT_EQ(GameManager::levelParameters->at("score"), "1");
    EXPECT_EQ(burst.playCount(), 1);
    ASSERT_TRUE(h->runUntil([&] { return h->scene().name() == "GameOver"; }, 1.1));
    EXPECT_EQ(h->events("gameover").size(), 1u);
    EXPECT_EQ(h->errorCount(), 0);
}

TEST_F(EndOfPlay, CountdownEndsOnlyWhenNothingFalls) {
    start("0100");
    for (int i = 0; i < 6; ++i) landAs(i % 3, (i / 3) % 2);
    ASSERT_EQ(h->events("spawn").size(), 9u);
    h->frame();
    EXPECT_FALSE(columns().gameover) << "three blocks still fall";
    landAs(0, 0);
    landAs(1, 0);
    EXPECT_FALSE(Probe::spawningStopped(columns()));
    h->frame();
    EXPECT_FALSE(columns().gameover);
    landAs(2, 0);
    EXPECT_TRUE(Probe::spawningStopped(columns()));
    h->frame();
    EXPECT_TRUE(columns().gameover);
    ASSERT_EQ(h->events("gameover").size(), 1u);
    EXPECT_EQ(h->events("gameover")[0]["reason"], "countdown");
    EXPECT_EQ(GameManager::levelParameters->at("score"), "0");
    ASSERT_TRUE(h->runUntil([&] { return h->scene().name() == "GameOver"; }, 1.1));
}

TEST_F(EndOfPlay, ReloadStartsTheLevelOverInPlace) {
    start("0105");  // countdown 54: real landings go on for the seconds below
    const auto plan = columns().stonesPerColumn;
    for (int i = 0; i < 3; ++i) landAs(0, 1);  // a break
    stack(1, 3);
    h->seconds(3.0);
    ColumnsController& c = columns();
    c.Reload();
    EXPECT_EQ(c.score, 0);
    EXPECT_EQ(c.countdown, 54);
    EXPECT_EQ(h->component<engine::Text>("scoreText").text, "54");
    EXPECT_EQ(c.columnSpawns, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(c.blocksPerColumn, (std::vector<int>{0, 0, 0}));
    for (int col = 0; col < 3; ++col) {
        ASSERT_EQ(list(col).size(), 1u);
        EXPECT_FALSE(landed(newest(col)));
    }
    EXPECT_FALSE(c.fadeIcons);
    EXPECT_EQ(h->object("Canvas/threeColumnsUI/Hints").requireComponent<engine::CanvasGroup>().alpha, 1.0f);
    EXPECT_EQ(marker().color, (engine::Color{1, 1, 1, 0}));
    EXPECT_NEAR(c.gravity, -300.0f - 3 * (2.5f / 3), 1e-3);
    EXPECT_EQ(h->component<engine::AudioSource>("BGM").playCount(), 2);
    EXPECT_EQ(c.stonesPerColumn, plan);
    EXPECT_FALSE(c.gameover);
    // More than 2 s after the load the hints start at full opacity and fade at once.
    h->frame();
    EXPECT_TRUE(c.fadeIcons);
    EXPECT_LT(h->object("Canvas/threeColumnsUI/Hints").requireComponent<engine::CanvasGroup>().alpha, 1.0f);
    h->frame();  // the old blocks go at the end of the frame
    EXPECT_EQ(h->errorCount(), 0);
}

// After an end of play had stored "score", an in-place replay that ends again
// still leaves for the results, with its own score.
TEST_F(EndOfPlay, ASecondEndAfterReloadStillLeavesWithTheLatestScore) {
    start("0100");
    for (int i = 0; i < 9; ++i) landAs(i % 3, (i / 3) % 2);
    h->frame();
    ASSERT_TRUE(columns().gameover);
    ASSERT_EQ(GameManager::levelParameters->at("score"), "0");
    h->component<GameManager>("GameManager").stopAllRoutines();  // the first scene change is called off
    columns().Reload();
    for (int i = 0; i < 3; ++i) landAs(0, 1);  // one break
    for (int i = 0; i < 6; ++i) landAs(i % 3, 0);
    h->frame();
    ASSERT_TRUE(columns().gameover);
    EXPECT_EQ(GameManager::levelParameters->at("score"), "1");
    ASSERT_TRUE(h->runUntil([&] { return h->scene().name() == "GameOver"; }, 1.1));
    EXPECT_EQ(h->errorCount(), 0);
}

// A best set within the interval of the one before is gathered for later; a play
// that ends then writes it at once, before the results come.
TEST_F(EndOfPlay, ThePlaysBestGoesToDiskAsThePlayEnds) {
    prefs_test::TempFolder folder;
    GameHarness::Options options;
    options.prefs = folder / "records.txt";
    start("0105", options);
    auto onDisk = [&](int want) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        int value = -1;
        do {
            const auto entries = engine::PrefFileFormat::parse(prefs_test::readFile(*options.prefs)).entries;
            value = entries.count("0105") ? entries.at("0105") : -1;
            if (value == want) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < until);
        return value;
    };
    for (int i = 0; i < 3; ++i) landAs(1, 0);  // a break: the first best
    h->frame();
    ASSERT_EQ(onDisk(1), 1);
    for (int i = 0; i < 3; ++i) landAs(1, 1);  // another break a frame later: gathered
    h->frame();
    stack(0, 12);
    h->frame();
    ASSERT_TRUE(columns().gameover);
    ASSERT_NE(h->scene().name(), "GameOver");
    EXPECT_EQ(onDisk(2), 2) << "the best of the play that ended waits for the interval";
    h.reset();  // the engine stops before its folder goes
}

}  // namespace
}  // namespace huedrop::test
