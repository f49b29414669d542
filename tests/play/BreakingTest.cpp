// Landing, breaking and scoring: the contact step, break search, recount, score and best.
#include "PlayFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"

namespace huedrop::test {
namespace {

class Breaking : public PlayTest {
public:
    int breakSounds() const { return h->component<engine::AudioSource>("breakAudio").playCount(); }
};

TEST_F(Breaking, LandingFreezesTheBlockAndHandsDetectionToTheNewTop) {
    start("0000");
    engine::GameObject& first = newest(0);
    landAs(0, 0);
    auto& body = first.requireComponent<engine::Rigidbody>();
    EXPECT_TRUE(body.isKinematic());
    EXPECT_FALSE(body.useGravity());
    EXPECT_TRUE(body.detectCollisions());  // landed on the ground: nothing else changes
    EXPECT_EQ(h->events("land").back()["on"], "Ground");
    ASSERT_EQ(list(0).size(), 2u);  // the landing spawned the next block

    engine::GameObject& second = newest(0);
    landAs(0, 1);
    // The block underneath stops detecting once it is covered, which leaves the block on top as
    // the one that meets the next arrival.
    EXPECT_FALSE(body.detectCollisions());
    EXPECT_TRUE(second.requireComponent<engine::Rigidbody>().detectCollisions());
    EXPECT_EQ(h->events("land").back()["on"], "Block");
    EXPECT_EQ(h->events("land").back()["color"], 1);
    EXPECT_FALSE(second.child(0).requireComponent<engine::ParticleSystem>().isPlaying());
    EXPECT_EQ(second.child(1).requireComponent<engine::ParticleSystem>().playCount(), 1);
    // Counts landed blocks: two here, although the list also holds a third that is still falling.
    EXPECT_EQ(columns().blocksPerColumn, (std::vector<int>{2, 0}));
}

TEST_F(Breaking, OnlyTheFirstContactWithABlockOrTheGroundCounts) {
    start("0000");
    engine::GameObject& block = newest(0);
    auto& controller = block.requireComponent<BlockController>();
    h->scene().runSetups();
    engine::GameObject& wall = h->scene().createObject("Wall");
    // A contact with neither a block nor the ground must not use up the first contact: the landing
    // below still counts after it.
    controller.onCollisionEnter(wall);
    EXPECT_FALSE(landed(block));
    EXPECT_TRUE(h->events("land").empty());
    land(0);
    // The block has already landed, so this contact adds no event, no sound and no spawn; the
    // second list entry comes from the landing itself.
    controller.onCollisionEnter(h->object("Floor"));
    EXPECT_EQ(h->events("land").size(), 1u);
    EXPECT_EQ(controller.collisionAudio->playCount(), 1);
    EXPECT_EQ(list(0).size(), 2u);
}

struct BreakCase {
    const char* name;
    std::vector<int> colors;   // landed in this order in column 0; -1 = a stone
    std::size_t left;          // records left in the list
    int breaks;
};

class BreakSearch : public Breaking, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BreakSearch, BreaksThreeOfOneColourLyingOnTopOfOneAnother) {
    const BreakCase c = GetParam();
    start("0005");  // two columns, two colours, no stones; countdown 42
    // Stones use the index just past the last colour: with colours 0 and 1, a stone is 2.
    const int stone = columns().amountOfColors;
    for (int color : c.colors) landAs(0, color < 0 ? stone : color);
    EXPECT_EQ(list(0).size() - 1, c.left) << c.name;  // less the new falling block
    EXPECT_EQ(int(h->events("break").size()), c.breaks) << c.name;
    EXPECT_EQ(columns().score, c.breaks) << c.name;
    EXPECT_EQ(breakSounds(), c.breaks) << c.name;
    EXPECT_EQ(columns().blocksPerColumn.at(0), int(c.left)) << c.name;
    // A break switches detection back on for every listed block.
    if (c.breaks > 0) {
        // A covered block has detection off, so a break must turn it on again for whatever it
        // uncovers. With 0, 1, 1, 1 the block of colour 0 becomes the top once more and has to
        // feel the next landing.
        for (auto& r : list(0)) EXPECT_TRUE(r->Type->requireComponent<engine::Rigidbody>().detectCollisions());
    }
}

// Stones match one another but not a colour, so two stones and a colour stay. In the last case the
// third 0 empties the column before the first 1 lands, which gives two separate breaks and leaves
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BreakSearch,
    ::testing::Values(BreakCase{"three on the ground", {1, 1, 1}, 0, 1},
                      BreakCase{"three on another colour", {0, 1, 1, 1}, 1, 1},
                      BreakCase{"a different colour between", {1, 0, 1}, 3, 0},
                      BreakCase{"two pairs", {1, 1, 0, 0}, 4, 0}, BreakCase{"three stones", {-1, -1, -1}, 0, 1},
                      BreakCase{"two stones and a colour", {-1, -1, 0}, 3, 0},
                      BreakCase{"twice in a row", {0, 0, 0, 1, 1, 1}, 0, 2}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(Breaking, BrokenBlocksVanishNextFrameBurstOnceAndGoASecondLater) {
    start("0005");
    // Handles, because the objects are destroyed before the test ends and alive() must still be
    // answerable then.
    std::vector<engine::Handle<engine::GameObject>> broken;
    for (int i = 0; i < 3; ++i) {
        broken.push_back(newest(0).handle());
        landAs(0, 1);
    }
    for (auto& b : broken) {
        EXPECT_TRUE(b->requireComponent<BlockController>().removed());
        EXPECT_FALSE(b->requireComponent<engine::Rigidbody>().detectCollisions()) << "nothing lands on a broken block";
    }
    h->frame();
    for (auto& b : broken) {
        EXPECT_FALSE(b->requireComponent<engine::MeshRenderer>().enabled);
        EXPECT_EQ(b->child(2).requireComponent<engine::ParticleSystem>().playCount(), 1);
    }
    engine::Time::setTimeScale(0);
    h->seconds(2.0);
    EXPECT_TRUE(broken[0].alive()) << "the second stands still while paused";
    engine::Time::setTimeScale(1);
    // The paused 2 seconds do not count. After 0.9 s the blocks are still alive, and 0.15 s more
    // passes the one-second mark.
    h->seconds(0.9);
    EXPECT_TRUE(broken[0].alive());
    h->seconds(0.15);
    for (auto& b : broken) EXPECT_FALSE(b.alive());
}

// An endless level takes its points from the age of its spawns, so a break sounds and is logged
// without adding any.
TEST_F(Breaking, EndlessBreaksSoundButDoNotScore) {
    start("0010");
    for (int i = 0; i < 3; ++i) landAs(0, 0);
    EXPECT_EQ(h->events("break").size(), 1u);
    EXPECT_EQ(breakSounds(), 1);
    EXPECT_EQ(columns().score, 0);
}

TEST_F(Breaking, CountdownReads6OneSecondAfterStartAnd0OneSecondAfterTheNinthSpawn) {
    start("0100");  // three columns, countdown 9; no taps, real landings
    h->seconds(1.0);
    // The first spawn in each of the three columns has finished its one-second wait: 9 - 3 = 6.
    EXPECT_EQ(h->component<engine::Text>("scoreText").text, "6");
    ASSERT_TRUE(h->runUntil([&] { return h->events("spawn").size() == 9; }, 20.0));
    const double ninth = engine::Time::time();
    // Stops about one frame short of the end of the ninth wait, so that the single frame below
    // must bring the countdown to 0. The 1e-6 absorbs rounding in the summed time.
    ASSERT_TRUE(h->runUntil([&] { return engine::Time::time() + 1e-6 >= ninth + 1.0 - h->frameTime(); }, 2.0));
    EXPECT_GE(columns().countdown, 1) << "the ninth spawn's wait has not ended";
    h->frame();
    EXPECT_EQ(columns().countdown, 0);
    EXPECT_EQ(h->component<engine::Text>("scoreText").text, "0");
    EXPECT_EQ(h->events("countdown").back()["value"], 0);
}

TEST_F(Breaking, EndlessScoreRisesOneSecondAfterEachSpawnAndTheBestFollowsIt) {
    // Built by hand because the stored best has to be in place before the level starts and reads
    // it.
    h = std::make_unique<GameHarness>();
    engine::Prefs::setInt("0310", 4);
    h->startLevel("0310");
    for (int f = 0; f < 60 * 6; ++f) {
        h->frame();
        int due = 0;
        // Recounts on every frame the spawns that are at least one second old; each is worth one
        // point.
        for (auto& e : h->events("spawn")) due += e["time"].get<double>() <= engine::Time::time() - 1.0 + 1e-6;
        ASSERT_EQ(columns().score, due) << "at " << engine::Time::time();
        EXPECT_EQ(h->component<engine::Text>("scoreText").text, std::to_string(due));
        EXPECT_EQ(engine::Prefs::getInt("0310"), std::max(4, due));
    }
    EXPECT_GT(columns().score, 6);
    const int before = columns().score;
    engine::Time::setTimeScale(0);
    h->seconds(3.0);
    EXPECT_EQ(columns().score, before) << "paused: the waits stand still";
    engine::Time::setTimeScale(1);
}

// Best 7: a play that reaches 5 writes nothing; a play that reaches 9 writes 8, then 9.
TEST_F(Breaking, BestScoreIsWrittenOnlyPastTheBaselineOfThePlay) {
    for (auto [breaks, expected] : {std::pair{5, 7}, std::pair{9, 9}}) {
        // Destroys the old harness first; assignment alone would build the new one while the old
        // one still lived.
        h.reset();
        h = std::make_unique<GameHarness>();
        engine::Prefs::setInt("0005", 7);
        h->startLevel("0005");
        EXPECT_EQ(columns().previousScore, 7);
        std::vector<int> written;
        for (int b = 0; b < breaks; ++b) {
            for (int i = 0; i < 3; ++i) landAs(b % 2, 1);
            const int stored = engine::Prefs::getInt("0005");
            // Keeps a value only when it differs from the one before, giving the sequence of
            // stored bests. With 9 breaks, scores 1 to 7 leave the 7 in place, then 8 and 9 are
            // stored.
            if (written.empty() || written.back() != stored) written.push_back(stored);
        }
        EXPECT_EQ(columns().score, breaks);
        EXPECT_EQ(engine::Prefs::getInt("0005"), expected);
        const std::vector<int> expectedWrites = breaks == 9 ? std::vector<int>{7, 8, 9} : std::vector<int>{7};
        EXPECT_EQ(written, expectedWrites);
    }
}

TEST_F(Breaking, ALandingAfterTheEndOfPlayDoesNothing) {
    start("0005");
    columns().gameover = true;
    // Counted before the landing, so a routine started by it would show as a difference.
    const std::size_t routines = columns().runningRoutines();
    landAs(0, 1);
    EXPECT_EQ(list(0).size(), 1u) << "no spawn";
    EXPECT_EQ(columns().runningRoutines(), routines) << "no shake";
    EXPECT_EQ(columns().blocksPerColumn.at(0), 0) << "no recount";
    EXPECT_EQ(h->events("land").size(), 1u);
}

}  // namespace
}  // namespace huedrop::test
