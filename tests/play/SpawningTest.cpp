// Set-up and spawnBlocks: refusals, the random draws, gravity stages and ramp, stones.
#include "PlayFixture.h"

#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "play/BlockPalette.h"
#include "shell/GameManager.h"
#include "support/engine/LogCapture.h"

#include <cmath>

namespace huedrop::test {
namespace {

// Drives the play field's set-up and spawnBlocks, the latter by hand through Probe, and checks
// what a call leaves behind: the column's list, its spawn count, the gravity and the spawn events.
// Set-up already puts one block in each column of a playable level, so loops that follow a
// column's spawn number begin at 2. A column has to be settled before the next spawn, because a
// block still falling makes the call a refusal. Tests that need stored records build a harness,
// write the records and only then start the level. Draws are checked by seeding, spawning, seeding
// again with the same number and repeating them.
class Spawning : public PlayTest {};

TEST_F(Spawning, SetUpGivesEveryColumnOneFallingBlockAndShowsTheCountdown) {
    start("0100");  // three columns, countdown 9
    for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(list(c).size(), 1u);
        EXPECT_FALSE(landed(newest(c)));
        EXPECT_EQ(newest(c).parent(), &h->object("Columns").child(c));
    }
    // Still the full countdown, although three blocks have already been spawned: the blocks of
    // set-up do not lower the number shown.
    EXPECT_EQ(h->component<engine::Text>("scoreText").text, "9");
    EXPECT_EQ(h->events("spawn").size(), 3u);
    EXPECT_FALSE(h->object("Canvas/highscoreUI").activeSelf());
    EXPECT_TRUE(h->object("Canvas/threeColumnsUI").activeSelf());
    EXPECT_FALSE(h->object("Canvas/twoColumnsUI").activeSelf());
    EXPECT_EQ(columns().colors.size(), 3u);  // blue, red, stone
    EXPECT_EQ(columns().areaSize, 180);
}

TEST_F(Spawning, TwoColumnLevelShiftsTheAnchorsBy13AndTheGoalBy6) {
    start("0000");
    EXPECT_FLOAT_EQ(h->object("Columns").child(0).position().x, -26.0f + 13.0f);
    EXPECT_FLOAT_EQ(h->object("Columns").child(1).position().x, 13.0f);
    // The third anchor stays where it is; only the two in use move, from -26 to -13 and from 0 to
    // 13.
    EXPECT_FLOAT_EQ(h->object("Columns").child(2).position().x, 26.0f);
    EXPECT_FLOAT_EQ(h->object("Goal").position().x, 6.0f);
    EXPECT_EQ(columns().columns.size(), 2u);
    EXPECT_TRUE(h->object("Canvas/twoColumnsUI").activeSelf());
}

TEST_F(Spawning, EndlessLevelShowsTheStoredBestAndStartsGravityByTheme) {
    struct Case {
        const char* level;
        int theme;
        float gravity;
    };
    for (Case c : {Case{"0010", 0, -400.0f}, Case{"0010", 2, -300.0f}, Case{"0210", 1, -400.0f},
                   Case{"0310", 3, -300.0f}}) {
        // Assigning alone would build the new harness while the old one is still alive; the reset
        // makes the old one go first.
        h.reset();
        h = std::make_unique<GameHarness>();
        engine::Prefs::setInt("theme", c.theme);
        // The best score of an endless level is stored under the level's own name, so this is the
        // 17 expected in highscoreText.
        engine::Prefs::setInt(c.level, 17);
        h->startLevel(c.level);
        EXPECT_EQ(columns().startGravity, int(c.gravity)) << c.level << " theme " << c.theme;
        EXPECT_EQ(h->component<engine::Text>("highscoreText").text, "17");
        EXPECT_EQ(h->component<engine::Text>("scoreText").text, "0");
        EXPECT_TRUE(columns().stonesPerColumn.empty());
    }
}

TEST_F(Spawning, MusicPlaysOnlyWhenTheSwitchIsOne) {
    // Each pair is the stored value and the expected play count. A negative value means no record
    // is written, which counts as on; a stored 2 is neither on nor missing and keeps the music
    // silent.
    for (auto [stored, plays] : {std::pair{-1, 1}, std::pair{1, 1}, std::pair{0, 0}, std::pair{2, 0}}) {
        h.reset();
        h = std::make_unique<GameHarness>();
        if (stored >= 0) engine::Prefs::setInt("music", stored);
        h->startLevel("0000");
        EXPECT_EQ(h->component<engine::AudioSource>("BGM").playCount(), plays) << "stored " << stored;
    }
}

TEST_F(Spawning, NoLevelChosenLeadsToMainWithoutBlocksOrMusic) {
    h = std::make_unique<GameHarness>();
    // Loads the scene directly instead of through startLevel, so the play field sets itself up
    // with no level chosen.
    h->load("Game");
    EXPECT_TRUE(list(0).empty());
    EXPECT_EQ(h->component<engine::AudioSource>("BGM").playCount(), 0);
    h->seconds(1.1);
    EXPECT_EQ(h->scene().name(), "Main");
}

// A refused call changes nothing and draws nothing from the random generator.
TEST_F(Spawning, RefusalsChangeNothingAndDrawNothing) {
    struct Case {
        const char* name;
        const char* level;
        std::function<void(PlayTest&, ColumnsController&)> arrange;
    };
    // Each arrangement leaves one reason to refuse a spawn in column 0. The first needs no work,
    // since the block from set-up is still falling; the other two settle column 0 first so that
    // the falling block is not what refuses the call.
    const std::vector<Case> cases = {
        {"falling block", "0000", [](PlayTest&, ColumnsController&) {}},
        {"overflow elsewhere", "0010",
         [](PlayTest& t, ColumnsController& c) {
             t.settle(0);
             // Column 0 is empty by this count and column 1 stands at twelve, so the refusal has
             // to come from looking at the other column.
             c.blocksPerColumn = {0, 12};
         }},
        {"countdown used up", "0100",
         [](PlayTest& t, ColumnsController& c) {
             t.settle(0);
             // The sum is what counts: 5 + 2 + 2 = 9 uses up the countdown of level 0100, though
             // no single column has reached 9.
             c.columnSpawns = {5, 2, 2};
         }},
    };
    for (const Case& c : cases) {
        start(c.level);
        ColumnsController& cc = columns();
        c.arrange(*this, cc);
        const auto spawns = cc.columnSpawns;
        const float gravity = cc.gravity;
        const float world = engine::Physics::gravity().y;
        const std::size_t routines = cc.runningRoutines();
        const std::size_t events = h->events("spawn").size();
        // The number drawn after the call must equal the first number of a fresh seed 99. One draw
        // inside the refused call would shift the sequence and make the two differ.
        engine::Random::seed(99);
        Probe::spawnBlocks(cc, 0);
        const int next = engine::Random::range(0, 1000000);
        engine::Random::seed(99);
        EXPECT_EQ(next, engine::Random::range(0, 1000000)) << c.name;
        EXPECT_EQ(cc.columnSpawns, spawns) << c.name;
        EXPECT_EQ(cc.gravity, gravity) << c.name;
        EXPECT_EQ(engine::Physics::gravity().y, world) << c.name;
        EXPECT_EQ(cc.runningRoutines(), routines) << c.name;
        EXPECT_EQ(h->events("spawn").size(), events) << c.name;
        EXPECT_EQ(list(0).size(), 1u) << c.name;
    }
}

// A level whose columns or colours the field has no strips or lists for (a
// damaged or hand-made catalogue entry) is refused with a warning naming it:
// no block comes, taps and frames go by without a fault.
TEST_F(Spawning, ALevelOutsideTwoOrThreeColumnsAndColoursIsRefusedWithAWarning) {
    struct Case {
        const char* columns;
        const char* colors;
    };
    // Too many and too few of each: four columns or one with a valid colour count, four colours or
    // one with a valid column count, and zero of both.
    for (Case c : {Case{"4", "3"}, Case{"1", "2"}, Case{"3", "4"}, Case{"2", "1"}, Case{"0", "0"}}) {
        h.reset();
        // Must exist before the scene loads, because the warning is written during the load.
        engine::test::LogCapture log;
        h = std::make_unique<GameHarness>();
        // Starts from a valid level and replaces only the two figures under test, so nothing else
        // in the set can be the cause of the refusal.
        ParamSet set = GameManager::buildLevelParameters("0100").value();
        set["columns"] = c.columns;
        set["colors"] = c.colors;
        GameManager::levelParameters = set;
        h->load("Game");
        const std::string what = std::string(c.columns) + " columns, " + c.colors + " colours";
        EXPECT_FALSE(columns().playable()) << what;
        EXPECT_NE(log.err().find("level 0100: " + std::string(c.columns) + " columns and " + c.colors + " colours"),
                  std::string::npos)
            << what << ": " << log.err();
        for (int x : {10, 200, 400, 530}) h->tap(float(x));
        h->seconds(3);
        EXPECT_TRUE(h->events("spawn").empty()) << what;
        EXPECT_TRUE(h->events("recolor").empty()) << what;
        EXPECT_TRUE(h->events("gameover").empty()) << what;
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(list(k).empty()) << what;
    }
}

// Asking to paint or remove a block a column does not hold (a caller's slip)
// warns and leaves the column as it was, instead of stopping the frame.
TEST_F(Spawning, PaintingOrRemovingABlockTheColumnLacksWarnsAndChangesNothing) {
    start("0100");
    ColumnsController& cc = columns();
    auto& mesh = newest(0).requireComponent<engine::MeshRenderer>();
    const engine::MaterialRef before = mesh.material;
    engine::test::LogCapture log;
    // The column holds one block, at index 0, so 1 is just past the end and -1 just before the
    // start.
    Probe::recolorBlock(cc, 0, 1);
    Probe::recolorBlock(cc, 0, -1);
    EXPECT_EQ(mesh.material, before);
    EXPECT_NE(log.err().find("column 0 has no block 1 (it holds 1)"), std::string::npos) << log.err();
    // Now the block exists but its colour does not: the level has three entries, 0 to 2. The
    // colour is put back afterwards so that play can go on with a valid block.
    list(0).back()->Color = 7;
    Probe::recolorBlock(cc, 0, 0);
    EXPECT_EQ(mesh.material, before);
    EXPECT_NE(log.err().find("has colour 7"), std::string::npos) << log.err();
    list(0).back()->Color = 0;

    // Asks column 1 to remove three blocks from index 1 on, while it holds only index 0. The block
    // it does hold must stay.
    Probe::removeBlocks(cc, 1, 1, 3);
    EXPECT_EQ(list(1).size(), 1u);
    EXPECT_NE(log.err().find("break: column 1 has no block 1 to remove (it holds 1); 3 left in place"),
              std::string::npos)
        << log.err();
    // Set-up made three spawns, so a fourth event proves that a block has landed and been followed
    // by a new one.
    EXPECT_TRUE(h->runUntil([&] { return h->events("spawn").size() > 3; }, 10)) << "the play goes on";
}

// A stored theme that is no theme (a damaged file) with the level started
// directly, the menu never seen: the play field mends it and plays on.
TEST_F(Spawning, AStoredThemeOutsideTheThemesIsMendedAndBlocksKeepComing) {
    for (int damaged : {99, -1}) {
        SCOPED_TRACE(damaged);
        h.reset();
        h = std::make_unique<GameHarness>();
        engine::Prefs::setInt("theme", damaged);
        h->startLevel("0010");
        EXPECT_EQ(h->errorCount(), 0) << "no step stopped";
        EXPECT_EQ(columns().theme, 0);
        // The fallback -5 tells a record mended to 0 from one that was merely deleted.
        EXPECT_EQ(engine::Prefs::getInt("theme", -5), 0) << "the record is mended";
        EXPECT_EQ(columns().startGravity, -400) << "the endless start of theme 0";
        EXPECT_EQ(list(0).size(), 1u);
        EXPECT_EQ(list(1).size(), 1u);
        h->seconds(8);
        EXPECT_GT(h->events("land").size(), 2u) << "play goes on";
        EXPECT_GT(h->events("spawn").size(), 4u);
        EXPECT_EQ(h->errorCount(), 0);
    }
}

TEST_F(Spawning, EndlessLevelIsNotStoppedByTheCountdown) {
    start("0010");
    settle(0);
    // The same call on a finite level would be weighed against the countdown; here the second
    // block simply comes.
    Probe::spawnBlocks(columns(), 0);
    EXPECT_EQ(list(0).size(), 2u);
    EXPECT_EQ(columns().columnSpawns.at(0), 2);
}

// The random part of the gravity: bound -100 up to the 4th spawn of a column,
// -200 from the 5th to the 19th, -300 from the 20th. Draws go gravity, colour, height.
TEST_F(Spawning, GravityStageBoundsFollowTheColumnSpawnCount) {
    start("0210");  // endless, two columns, three colours
    ColumnsController& c = columns();
    std::map<int, int> boundOf{{2, -100}, {4, -100}, {5, -200}, {19, -200}, {20, -300}, {21, -300}};
    for (int n = 2; n <= 21; ++n) {
        settle(0);
        // Taken before the spawn because the call also moves the base on by one ramp step. The
        // world gravity is checked against the base as it was before that step.
        const float base = c.gravity;
        const std::uint64_t seed = 1000 + std::uint64_t(n);
        engine::Random::seed(seed);
        Probe::spawnBlocks(c, 0);
        ASSERT_EQ(c.columnSpawns.at(0), n);
        // The spawns between the listed ones still have to happen, since they carry the column's
        // count from one stage to the next; they are just not compared.
        if (!boundOf.count(n)) continue;
        const int bound = boundOf[n];
        // Replays the call's draws from the same seed. The order matters: a draw added, dropped or
        // swapped in spawnBlocks would change the colour or height that comes out here.
        engine::Random::seed(seed);
        const int r = engine::Random::range(0, bound);
        // Three colours give 0, 1 or 2; the stone's index 3 is not part of the draw.
        const int color = engine::Random::range(0, 3);
        const float anchorY = h->object("Columns").child(0).position().y;
        const float y = engine::Random::range(anchorY - 20.0f, anchorY + 20.0f);
        EXPECT_FLOAT_EQ(engine::Physics::gravity().y, base + float(r)) << "spawn " << n;
        EXPECT_EQ(h->events("spawn").back()["gravity"].get<float>(), base + float(r));
        EXPECT_EQ(newestColor(0), color) << "spawn " << n;
        EXPECT_FLOAT_EQ(newest(0).position().y, y);
        // The neighbouring stage's bound would have drawn something else.
        const int other = bound == -100 ? -200 : -100;
        engine::Random::seed(seed);
        EXPECT_NE(engine::Random::range(0, other), r) << "seed " << seed << " does not tell the stages apart";
    }
}

TEST_F(Spawning, ANewBlockStartsOnItsAnchorWithin20UnitsAndCarriesItsColour) {
    start("0300");
    for (int i = 0; i < 30; ++i) {
        const int column = i % 3;
        settle(column);
        Probe::spawnBlocks(columns(), column);
        engine::GameObject& b = newest(column);
        const glm::vec3 a = h->object("Columns").child(column).position();
        EXPECT_FLOAT_EQ(b.position().x, a.x);
        EXPECT_FLOAT_EQ(b.position().z, a.z);
        EXPECT_GE(b.position().y, a.y - 20.0f);
        EXPECT_LE(b.position().y, a.y + 20.0f);
        const int color = newestColor(column);
        // Materials and effect colours are two lists read with the same index, so a block and its
        // two effects agree only while both lists keep the same order.
        EXPECT_EQ(b.requireComponent<engine::MeshRenderer>().material, columns().colors.at(std::size_t(color)));
        EXPECT_EQ(b.child(0).requireComponent<engine::ParticleSystem>().startColor, columns().colorCodes.at(std::size_t(color)));
        EXPECT_EQ(b.child(1).requireComponent<engine::ParticleSystem>().startColor, columns().colorCodes.at(std::size_t(color)));
        EXPECT_EQ(b.requireComponent<BlockController>().column, column);
        EXPECT_EQ(b.tag(), "Block");
    }
}

TEST_F(Spawning, RampFiguresForTwoAndThreeColumns) {
    struct Case {
        const char* level;
        float startGravity;
        float afterOne;
        int spawnsToLimit;
        float last;
    };
    // One spawn adds 2.5 divided by the number of columns. With two, 1.25 is exact in a float:
    // from -300 to -1000 takes 700 / 1.25 = 560 spawns. With three, 2.5 / 3 is rounded, so after
    // 840 spawns the sum is still just short of -1000 and the 841st carries it past, to about
    // -1000.82.
    for (Case c : {Case{"0210", -300.0f, -301.25f, 560, -1000.0f}, Case{"0310", -300.0f, -300.8333f, 841, -1000.82f},
                   Case{"0010", -400.0f, -401.25f, 480, -1000.0f}, Case{"0110", -400.0f, -400.8333f, 721, -1000.82f}}) {
        start(c.level);
        ColumnsController& cc = columns();
        // The spawns of set-up have already moved the gravity, so it is put back to the start to
        // count the steps from there.
        cc.gravity = c.startGravity;
        const int n = cc.amountOfColumns;
        int spawns = 0;
        while (cc.gravity > float(cc.maxGravity)) {
            const int column = spawns % n;
            settle(column);
            Probe::spawnBlocks(cc, column);
            ++spawns;
            if (spawns == 1) {
                EXPECT_NEAR(cc.gravity, c.afterOne, 1e-3) << c.level;
            }
            // Ends the test if the ramp stops short of the limit, which would otherwise keep this
            // loop running for ever.
            ASSERT_LT(spawns, 2000);
        }
        EXPECT_EQ(spawns, c.spawnsToLimit) << c.level;
        EXPECT_NEAR(cc.gravity, c.last, 0.01) << c.level;
        // The value reached may lie a little beyond the limit; it is not pulled back to -1000, and
        // one more spawn has to leave it exactly as it is.
        const float limit = cc.gravity;
        settle(0);
        Probe::spawnBlocks(cc, 0);
        EXPECT_EQ(cc.gravity, limit) << c.level << ": the ramp stops at the limit";
    }
}

TEST_F(Spawning, FiniteLevelBaseGravityAfterSetUp) {
    start("0000");
    EXPECT_FLOAT_EQ(columns().gravity, -302.5f);  // two spawns of 1.25
    for (auto& e : h->events("spawn")) {
        EXPECT_LE(e["gravity"].get<float>(), -300.0f);
        // The second block starts from a base of -301.25, and its random part takes off at most
        // 100 more, which gives -401.25.
        EXPECT_GT(e["gravity"].get<float>(), -402.0f);
    }
    start("0100");
    EXPECT_NEAR(columns().gravity, -302.5f, 1e-3);  // three spawns of 2.5/3
}

TEST_F(Spawning, EndlessStonesComeAt31_35_39OfEveryColumn) {
    start("0310");  // three colours: the stone index is 3
    for (int n = 2; n <= 40; ++n)
        for (int column = 0; column < 3; ++column) {
            settle(column);
            Probe::spawnBlocks(columns(), column);
        }
    for (int column = 0; column < 3; ++column) {
        std::vector<int> stones;
        // Index i is spawn i + 1 only because no block leaves the columns during this test; a
        // break would shift the numbers.
        for (std::size_t i = 0; i < list(column).size(); ++i)
            if (list(column)[i]->Color == 3) stones.push_back(int(i) + 1);
        EXPECT_EQ(stones, (std::vector<int>{31, 35, 39})) << "column " << column;
    }
    int stoneEvents = 0;
    for (auto& e : h->events("spawn"))
        if (e["stone"].get<bool>()) {
            ++stoneEvents;
            EXPECT_EQ(e["color"], 3);
        }
    // Three stones in each of the three columns.
    EXPECT_EQ(stoneEvents, 9);
    // Index 30 is the 31st spawn, the first stone of the middle column.
    engine::GameObject& stone = *list(1).at(30)->Type;
    EXPECT_EQ(stone.requireComponent<engine::MeshRenderer>().material, columns().stoneBlock);
    EXPECT_EQ(stone.child(0).requireComponent<engine::ParticleSystem>().startColor, BlockPalette::stone);
}

TEST_F(Spawning, FiniteStonesComeExactlyAtThePlannedCountOfTheirColumn) {
    start("0009");  // two columns, two colours, four stones per column
    ColumnsController& c = columns();
    // Four stones for each of the two columns.
    ASSERT_EQ(c.stonesPerColumn.size(), 8u);
    auto stone = std::make_shared<ColumnsController::stoneObject>();
    // Replaces the level's plan with a single stone at a known place, the 14th spawn of column 1,
    // so that every other spawn can be checked for not being one.
    c.stonesPerColumn.clear();
    stone->Column = 1;
    stone->Number = 14;
    c.stonesPerColumn.push_back(stone);
    for (int n = 2; n <= 16; ++n)
        for (int column = 0; column < 2; ++column) {
            settle(column);
            Probe::spawnBlocks(c, column);
        }
    for (int column = 0; column < 2; ++column)
        for (std::size_t i = 0; i < list(column).size(); ++i)
            EXPECT_EQ(list(column)[i]->Color == 2, column == 1 && i == 13) << "column " << column << " spawn " << i + 1;
}

TEST_F(Spawning, ThreeColumnCountdown9StopsAtTheNinthSpawn) {
    start("0100");
    // Set-up gives three blocks and the first six landings bring one each, which makes nine. The
    // colours run 0, 1, 0 up each column, so no column gets three of a colour in a row and nothing
    // breaks.
    for (int i = 0; i < 9; ++i) landAs(i % 3, (i / 3) % 2);  // six landings spawn, the last three are refused
    int total = 0;
    for (int n : columns().columnSpawns) total += n;
    EXPECT_EQ(total, 9);
    EXPECT_EQ(h->events("spawn").size(), 9u);
    // The newest block of each column has landed, so none of the last three landings was followed
    // by another block.
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(landed(newest(c)));
}

}  // namespace
}  // namespace huedrop::test
