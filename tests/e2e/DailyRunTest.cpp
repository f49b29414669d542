// huedrop --daily: a day's play headless, the same for a day whoever plays it, its records and its statistics.
#include "e2e/BinaryRun.h"

#include "engine/prefs/PrefFileFormat.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace huedrop::e2e {
namespace {

using engine::PrefFileFormat;

// What a play did, without the record lines (they differ with what was stored before).
std::vector<nlohmann::json> playOf(const std::vector<nlohmann::json>& events) {
    // The order of the events is kept, so comparing two results compares the course of the plays
    // and not just their contents.
    std::vector<nlohmann::json> play;
    for (const auto& e : events)
        if (e.value("event", "") != "record") play.push_back(e);
    return play;
}

std::map<std::string, int> recordsIn(const BinaryRun& b, const std::string& file) {
    // Hands on the entries alone; whether the parser found damage is not looked at here.
    return PrefFileFormat::parse(b.read(file)).entries;
}

TEST(e2eDaily, ADayPlaysItsWorldsEndlessLevelTheSameWhateverThePlayerPickedAndKeepsItsBest) {
    BinaryRun b;
    // No seed is given in any of the three runs, so the date is what they have in common or apart.
    // Separate record and event files keep one run from reading what another stored.
    auto first = b.run({"--headless", "--daily", "2027-01-05", "--until", "gameover", "--prefs", "a.txt", "--events", "a.jsonl"});
    ASSERT_EQ(first.status, 0) << first.err;
    // Another player: another theme picked, a best of their own on that level already.
    b.write("b.txt", "huedrop-prefs 1\n0310=3\ntheme=1\n");
    auto second = b.run({"--headless", "--daily", "2027-01-05", "--until", "gameover", "--prefs", "b.txt", "--events", "b.jsonl"});
    ASSERT_EQ(second.status, 0) << second.err;
    auto other = b.run({"--headless", "--daily", "2027-01-06", "--until", "gameover", "--prefs", "c.txt", "--events", "c.jsonl"});
    ASSERT_EQ(other.status, 0) << other.err;

    const auto a = b.events("a.jsonl"), c = b.events("c.jsonl");
    // The scenes are checked for being non-empty before the first is read, and likewise the
    // gameover list below.
    const auto scenes = ofKind(a, "scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes[0]["name"], "Game") << "the day's play begins at once";
    EXPECT_EQ(playOf(a), playOf(b.events("b.jsonl"))) << "one day, one play, for every player";
    EXPECT_NE(ofKind(a, "spawn"), ofKind(c, "spawn")) << "the next day is another play";
    const auto over = ofKind(a, "gameover");
    ASSERT_EQ(over.size(), 1u);
    const int score = over[0]["score"];
    // More than the 3 planted in b.txt, so the second player's play beats their stored best as
    // well.
    ASSERT_GT(score, 3);

    const auto records = recordsIn(b, "a.txt");
    EXPECT_EQ(records.at("daily.2027-01-05"), score);
    // 0310 is the level this day falls on, the same key b.txt held a best for.
    EXPECT_EQ(records.at("0310"), score) << "the day's world keeps its endless best too";
    EXPECT_EQ(records.at("stats.plays"), 1);
    EXPECT_EQ(records.at("stats.bestStreak"), 1);
    // The third run played another date, so its file must hold no best for this one.
    EXPECT_EQ(recordsIn(b, "c.txt").count("daily.2027-01-05"), 0u);
    EXPECT_EQ(recordsIn(b, "c.txt").count("0010"), 1u) << "2027-01-06 is world 1's day";
}

TEST(e2eDaily, PlaysOnOneRecordFileAddUpTheStatisticsAndTheStreak) {
    BinaryRun b;
    int blocks = 0;
    for (const char* day : {"2026-12-30", "2026-12-31", "2027-01-01"}) {
        auto r = b.run({"--headless", "--daily", day, "--until", "gameover", "--prefs", "p.txt", "--events", "e.jsonl"});
        ASSERT_EQ(r.status, 0) << day << ": " << r.err;
        // A break counts as three blocks. The log is read straight after its run, before the next
        // run reuses the name.
        blocks += 3 * int(ofKind(b.events("e.jsonl"), "break").size());
    }
    // A finite level with the bot, on the same file: its plays and breaks count as well.
    auto finite = b.run({"--headless", "--level", "0000", "--seed", "4", "--bot", "--until", "gameover", "--prefs", "p.txt",
                         "--events", "e.jsonl"});
    ASSERT_EQ(finite.status, 0) << finite.err;
    blocks += 3 * int(ofKind(b.events("e.jsonl"), "break").size());
    // The finite level may log a new best of its own, but the stats entries must change without a
    // record event.
    for (const auto& record : ofKind(b.events("e.jsonl"), "record"))
        EXPECT_EQ(record["key"], "0000") << "the tallies write no event lines: " << record.dump();

    const auto records = recordsIn(b, "p.txt");
    // Three days and the finite level make four plays, each taken to last at least a second, hence
    // the 4 below.
    EXPECT_EQ(records.at("stats.plays"), 4);
    EXPECT_EQ(records.at("stats.blocks"), blocks);
    EXPECT_GT(blocks, 0);
    EXPECT_GE(records.at("stats.seconds"), 4);
    // The finite level played afterwards neither lengthens nor resets the best streak.
    EXPECT_EQ(records.at("stats.bestStreak"), 3) << "three days in a row across the year's end";
    for (const char* key : {"daily.2026-12-30", "daily.2026-12-31", "daily.2027-01-01"}) EXPECT_EQ(records.count(key), 1u) << key;
}

TEST(e2eDaily, TwoGamesPlayingAtOnceOnOneRecordFileBothCount) {
    BinaryRun b;
    // Starting from 5 plays and 30 blocks shows whether the games add to the stored counts or
    // overwrite them.
    b.write("p.txt", PrefFileFormat::write({{"stats.plays", 5}, {"stats.blocks", 30}}));
    const auto blocksOf = [&](const std::string& events) { return 3 * int(ofKind(b.events(events), "break").size()); };
    const std::vector<std::string> day = {"--headless", "--daily", "2027-01-05", "--until", "gameover", "--prefs", "p.txt"};
    const auto both = [&](const std::string& days2, int status) {
        auto first = day, second = day;
        // Index 2 is the date after --daily. The first game stays on 2027-01-05 while the second
        // takes the day passed in, so the two play different days.
        second[2] = days2;
        first.insert(first.end(), {"--events", "a.jsonl"});
        second.insert(second.end(), {"--events", "b.jsonl"});
        // Both are started before either is waited for, which is what makes them overlap.
        const pid_t a = b.start(first), c = b.start(second);
        ASSERT_GT(a, 0);
        ASSERT_GT(c, 0);
        for (const pid_t child : {a, c}) {
            const auto r = b.wait(child);
            EXPECT_EQ(r.status, status) << r.err;
        }
    };
    // Held by someone else all along: both games read five plays, and keep what they
    // counted aside for the next start, which adds each once.
    const int lock = ::open(b.path("p.txt.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    // The lock belongs to this open file, so the games, opening the file themselves, are kept out.
    // O_CLOEXEC keeps them from inheriting it; otherwise the close below would not free it while a
    // game still ran.
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    both("2027-01-06", 1);  // exit 1: the records could not be written
    ::close(lock);
    // Counted now because the second pair writes to the same two log names.
    int blocks = 30 + blocksOf("a.jsonl") + blocksOf("b.jsonl");
    int kept = 0;
    // rfind with position 0 matches at the start only, so this is a prefix test.
    for (const std::string& name : b.files()) kept += name.rfind("p.txt.unsaved-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(kept, 2) << "each game kept its counts aside";
    // Free this time: both write, each merging its counts into the other's.
    both("2027-01-07", 0);
    blocks += blocksOf("a.jsonl") + blocksOf("b.jsonl");
    auto records = recordsIn(b, "p.txt");
    // 5 stored, 2 kept aside by the first pair and 2 played by the second make 9.
    EXPECT_EQ(records.at("stats.plays"), 9);
    EXPECT_EQ(records.at("stats.blocks"), blocks);
    for (const std::string& name : b.files()) EXPECT_EQ(name.rfind("p.txt.unsaved-", 0), std::string::npos) << name;
    // One more start, with nothing left aside, adds just its own play: 9 + 1 = 10. Adding the two
    // kept plays again would give 12.
    auto again = b.run({"--headless", "--level", "0000", "--seed", "4", "--until", "gameover", "--prefs", "p.txt"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(recordsIn(b, "p.txt").at("stats.plays"), 10) << "what was kept aside is never folded in twice";
}

TEST(e2eDaily, ABadDayOrAClashWithLevelOrSeedIsExitTwoNamingIt) {
    BinaryRun b;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--daily", "2027-02-30"}, "\"2027-02-30\" has no day 30"},
        {{"--daily", "2027-13-01"}, "has no month 13"},
        {{"--daily", "2027-1-5"}, "not a date written YYYY-MM-DD"},
        {{"--daily", "tomorrow"}, "not a date written YYYY-MM-DD"},
        {{"--daily", "1969-12-31"}, "before 1970"},
        {{"--daily", ""}, "not a date written YYYY-MM-DD"},
        {{"--daily", "2027-01-05", "--level", "0000"}, "--daily and --level"},
        {{"--daily", "2027-01-05", "--seed", "7"}, "--daily and --seed"},
    };
    // All cases share one folder, so a file written by any of them would also show up in the
    // checks of those after it.
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--prefs", "p.txt", "--events", "e.jsonl"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = b.run(args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find("--daily"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Neither p.txt nor e.jsonl may exist, so the arguments must be refused before any output
        // is opened. The captured stdout and stderr lie outside the folder and do not count.
        EXPECT_TRUE(b.files().empty()) << "nothing is run or written";
    }
}

}  // namespace
}  // namespace huedrop::e2e
