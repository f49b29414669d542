// Long headless plays by the built-in bot, in this process: every level with
// twenty seeds through the code `huedrop report` uses, and one hour of endless
// play watched for errors, memory growth and a pile-up of scene objects.
#include "app/Report.h"
#include "app/RunSession.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "shell/GameManager.h"
#include "shell/LevelCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define HUEDROP_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HUEDROP_SOAK_ASAN 1
#endif
#endif
#ifdef HUEDROP_SOAK_ASAN
// From the sanitizer runtime; gcc ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace huedrop::e2e {
namespace {

using app::Report;

constexpr int seedsPerLevel = 20;
// An endless play runs up to the report's clock cap, far longer than a finite
// one: its seeds are shared among several tests so that CTest runs them side by
// side (under the sanitizers a play is some forty times slower).
constexpr int endlessSeedsPerTest = 5;

struct Plays {
    std::string level;
    bool endless = false;
    int firstSeed = 1, seeds = seedsPerLevel;
};

// Test names and failure messages show the plays, not the parameter's bytes.
void PrintTo(const Plays& p, std::ostream* os) {
    *os << p.level << " seeds " << p.firstSeed << " to " << p.firstSeed + p.seeds - 1;
}

std::vector<Plays> everyLevel() {
    std::vector<Plays> out;
    const LevelTable& table = LevelCatalogue::table();
    for (int g = 0; g < int(table.size()); ++g)
        for (int j = 0; j < int(table[std::size_t(g)].size()); ++j) {
            const std::string level = LevelCatalogue::levelId(g, j);
            if (LevelCatalogue::cell(g, j, LevelCatalogue::Infinite) != 1) {
                out.push_back({level, false, 1, seedsPerLevel});
                continue;
            }
            for (int first = 1; first <= seedsPerLevel; first += endlessSeedsPerTest)
                out.push_back({level, true, first, endlessSeedsPerTest});
        }
    return out;
}

class SoakEveryLevel : public ::testing::TestWithParam<Plays> {};

TEST_P(SoakEveryLevel, EveryPlayEndsWithoutAnError) {
    const Plays& p = GetParam();
    int capped = 0;
    for (int seed = p.firstSeed; seed < p.firstSeed + p.seeds; ++seed) {
        SCOPED_TRACE("level " + p.level + ", seed " + std::to_string(seed));
        const Report::Play play = Report::playOnce(p.level, std::uint64_t(seed));
        EXPECT_EQ(play.errors, 0);
        EXPECT_GE(play.score, 0);
        // A finite level always runs out of blocks; only endless plays meet the clock cap.
        if (p.endless) {
            EXPECT_GT(play.score, 0) << "an endless play scores every block it survives";
        } else {
            EXPECT_FALSE(play.capped);
        }
        capped += play.capped ? 1 : 0;
    }
    std::printf("level %s, seeds %d to %d: %d plays, %d stopped by the %.0f s cap\n", p.level.c_str(), p.firstSeed,
                p.firstSeed + p.seeds - 1, p.seeds, capped, Report::endlessCapSeconds);
}

TEST(SoakEveryLevelPlan, EachLevelGetsTwentySeedsOnce) {
    std::map<std::string, std::vector<int>> seeds;
    for (const Plays& p : everyLevel())
        for (int s = p.firstSeed; s < p.firstSeed + p.seeds; ++s) seeds[p.level].push_back(s);
    EXPECT_EQ(seeds.size(), 44u);
    std::vector<int> oneToTwenty(seedsPerLevel);
    for (int s = 0; s < seedsPerLevel; ++s) oneToTwenty[std::size_t(s)] = s + 1;
    for (const auto& [level, list] : seeds) EXPECT_EQ(list, oneToTwenty) << level;
}

INSTANTIATE_TEST_SUITE_P(Levels, SoakEveryLevel, ::testing::ValuesIn(everyLevel()), [](const ::testing::TestParamInfo<Plays>& info) {
    const Plays& p = info.param;
    return "Level" + p.level + "Seeds" + std::to_string(p.firstSeed) + "To" + std::to_string(p.firstSeed + p.seeds - 1);
});

// Resident set size of this process in bytes.
long long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Bytes the program holds on the heap. Under AddressSanitizer the resident
// size also holds the quarantine of freed blocks, which fills for a long while
// and says nothing about the game, so the allocator's own count is used there.
long long heldBytes() {
#ifdef HUEDROP_SOAK_ASAN
    return (long long)__sanitizer_get_current_allocated_bytes();
#else
    return residentBytes();
#endif
}

// An object and all below it.
std::size_t treeSize(const engine::GameObject& object) {
    std::size_t n = 1;
    for (int i = 0; i < object.childCount(); ++i) n += treeSize(object.child(i));
    return n;
}

TEST(SoakEndless, AnHourOfPlayKeepsMemoryAndObjectsFlat) {
    constexpr double hour = 3600.0, minute = 60.0;
    const std::string level = "0310";  // three columns: the most blocks in play at once
    app::RunOptions options;
    options.headless = true;
    options.seed = 7;
    options.level = level;
    options.bot = true;
    options.seconds = hour;
    int errors = 0;
    long long spawns = 0;
    std::vector<std::string> errorMessages;
    app::RunSession session(options, std::nullopt, [&](const nlohmann::json& line) {
        const std::string event = line.value("event", "");
        if (event == "spawn") ++spawns;
        if (event == "error" && ++errors <= 3) errorMessages.push_back(line.dump());
    });
    engine::Log::setQuiet(true);
    session.begin();
    auto& scenes = engine::SceneManager::current();
    const std::size_t atLoad = scenes.activeScene()->objectCount();
    // The set-up step spawned the first block of each column under its anchor.
    const engine::GameObject& columns = scenes.activeScene()->require("Columns");
    const int columnCount = columns.childCount();
    ASSERT_EQ(columnCount, 3);
    ASSERT_GT(columns.child(0).childCount(), 0);
    const std::size_t perBlock = treeSize(columns.child(0).child(0));
    std::size_t blocksAtLoad = 0;
    for (int c = 0; c < columnCount; ++c) blocksAtLoad += std::size_t(columns.child(c).childCount());
    const std::size_t fieldObjects = atLoad - blocksAtLoad * perBlock;

    const double frameTime = 1.0 / options.fps;
    engine::Input& input = engine::Input::current();
    int plays = 1, minutesSeen = 0;
    std::size_t most = atLoad;
    std::vector<std::size_t> perMinute;
    long long afterFirstMinute = 0, afterHour = 0, residentAfterFirstMinute = 0;
    while (!session.shouldStop()) {
        input.beginFrame();
        session.feed(input, engine::Time::realtimeSinceStartup() + frameTime);
        engine::Engine::loop().frame(frameTime);
        most = std::max(most, scenes.activeScene()->objectCount());
        if (engine::Time::realtimeSinceStartup() >= (minutesSeen + 1) * minute) {
            ++minutesSeen;
            perMinute.push_back(scenes.activeScene()->objectCount());
            if (minutesSeen == 1) {
                afterFirstMinute = heldBytes();
                residentAfterFirstMinute = residentBytes();
            }
        }
        // An overflow starts the level again at once, so the whole hour is play.
        if (scenes.activeScene()->name() == "GameOver" && !scenes.loadPending()) {
            GameManager::levelParameters = GameManager::buildLevelParameters(level);
            scenes.loadScene("Game");
            ++plays;
        }
    }
    afterHour = heldBytes();
    const long long residentAfterHour = residentBytes();
    const double clock = engine::Time::realtimeSinceStartup();
    const long long taps = session.bot()->taps();
    std::vector<std::string> finishErrors;
    EXPECT_TRUE(session.finish(nullptr, finishErrors)) << finishErrors.front();
    engine::Log::setQuiet(false);

    EXPECT_GE(clock, hour - frameTime);
    EXPECT_EQ(errors, 0) << ::testing::PrintToString(errorMessages);
    EXPECT_GT(taps, 1000) << "the bot played";
    ASSERT_EQ(minutesSeen, 60);
    EXPECT_LE(double(afterHour), 1.10 * double(afterFirstMinute))
        << "after a minute " << afterFirstMinute << " bytes, after the hour " << afterHour;
    // A column holds at most 12 landed blocks and one falling; broken blocks stay,
    // hidden, for one more second. Room for three breaks a column within that
    // second (nine blocks) is more than play at the top gravity gives, and a leak
    // of even one object per ten blocks spawned in the hour would pass the bound.
    const std::size_t bound = fieldObjects + perBlock * std::size_t(columnCount) * (12 + 1 + 9);
    EXPECT_LE(most, bound) << "field objects " << fieldObjects << ", " << perBlock << " objects a block";
    EXPECT_GT(spawns / 10, (long long)bound) << "the bound must be smaller than a slow leak would make";
    std::printf("endless %s, 1 h of clock: %d plays, %lld spawns, %lld taps; objects at load %zu (field %zu, %zu a block), "
                "most %zu (bound %zu), at minutes 1/30/60: %zu/%zu/%zu; %s after 1 min %lld, after 1 h %lld bytes; "
                "resident %lld -> %lld bytes\n",
                level.c_str(), plays, spawns, taps, atLoad, fieldObjects, perBlock, most, bound, perMinute.at(0), perMinute.at(29),
                perMinute.at(59),
#ifdef HUEDROP_SOAK_ASAN
                "heap in use",
#else
                "resident",
#endif
                afterFirstMinute, afterHour, residentAfterFirstMinute, residentAfterHour);
}

}  // namespace
}  // namespace huedrop::e2e
