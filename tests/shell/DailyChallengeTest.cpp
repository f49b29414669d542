// The daily challenge: the day's seed and world, its streak and its countdown.
#include "engine/prefs/PrefKeyRules.h"
#include "shell/DailyChallenge.h"
#include "shell/RecordKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace huedrop {
namespace {

using engine::CivilDate;

// Takes the parsed date without checking it, so the text must name a day that exists.
CivilDate day(const char* text) { return *CivilDate::parse(text); }

// The worlds follow the number of days since 1970-01-01, modulo 4. That day is number 0 and plays
// the first world; 2027-01-05 is number 20823, leaving 3, so it plays "0310", and the next day
// wraps round to "0010".
TEST(DailyChallenge, EachDayHasItsOwnSeedAndTheWorldsTakeTurns) {
    struct Case {
        const char* day;
        std::uint64_t seed;  // 64-bit FNV-1a of the text, worked out apart from this code
        const char* level;
    };
    const Case cases[] = {
        {"1970-01-01", 8492760844693528672ull, "0010"},
        {"2024-02-29", 13271696346957796716ull, "0210"},
        {"2027-01-05", 16555418773675110068ull, "0310"},
        {"2027-01-06", 16555422072209994701ull, "0010"},
        {"2099-12-31", 1105371295988016930ull, "0110"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DailyChallenge::seed(day(c.day)), c.seed) << c.day;
        EXPECT_EQ(DailyChallenge::levelId(day(c.day)), c.level) << c.day;
    }
    // Four days in a row play four different worlds.
    std::set<std::string> worlds;
    for (int i = 0; i < 4; ++i) worlds.insert(DailyChallenge::levelId(day("2027-03-01").plusDays(i)));
    EXPECT_EQ(worlds.size(), 4u);
}

// A daily play is the world's endless level plus one entry, "daily". The entry alone makes the
// difference: the same level without it, or with a date such as 30 February, is not taken for a
// day's challenge.
TEST(DailyChallenge, ADayPlaysItsWorldsEndlessLevelAndIsKnownByItsSet) {
    const ParamSet set = DailyChallenge::parameters(day("2027-01-05"));
    ParamSet endless = LevelCatalogue::buildParameters("0310").value();
    EXPECT_EQ(set.at("daily"), "2027-01-05");
    endless["daily"] = "2027-01-05";
    EXPECT_EQ(set, endless);
    EXPECT_EQ(DailyChallenge::dayOf(set), day("2027-01-05"));
    EXPECT_FALSE(DailyChallenge::dayOf(LevelCatalogue::buildParameters(3, 10)));
    ParamSet bad = set;
    bad["daily"] = "2027-02-30";
    EXPECT_FALSE(DailyChallenge::dayOf(bad)) << "a day that does not exist is no daily play";
}

// Counting goes backwards from today, or from yesterday if today has not been played yet, and
// stops at the first missing day. In the gap case the 5th and 4th count, the 3rd is missing, and
// the two days before it no longer matter, so the streak is 2.
TEST(DailyChallenge, TheStreakCountsDaysInARowUpToTodayOrYesterday) {
    struct Case {
        const char* name;
        std::set<std::string> played;
        const char* today;
        int streak;
    };
    const Case cases[] = {
        {"nothing played", {}, "2027-01-05", 0},
        {"today only", {"2027-01-05"}, "2027-01-05", 1},
        {"yesterday only: still alive today", {"2027-01-04"}, "2027-01-05", 1},
        {"the day before yesterday: broken", {"2027-01-03"}, "2027-01-05", 0},
        {"a gap ends it", {"2027-01-05", "2027-01-04", "2027-01-02", "2027-01-01"}, "2027-01-05", 2},
        {"across the year's end", {"2026-12-30", "2026-12-31", "2027-01-01"}, "2027-01-01", 3},
        {"across a month's end", {"2027-01-31", "2027-02-01"}, "2027-02-02", 2},
        {"across a leap day", {"2024-02-28", "2024-02-29", "2024-03-01"}, "2024-03-01", 3},
        {"a later day does not count", {"2027-01-06", "2027-01-05"}, "2027-01-05", 1},
        {"back to the first day there is", {"1970-01-01", "1970-01-02"}, "1970-01-02", 2},
    };
    for (const Case& c : cases) {
        const auto played = [&c](const CivilDate& d) { return c.played.count(d.text()) > 0; };
        EXPECT_EQ(DailyChallenge::streak(day(c.today), played), c.streak) << c.name;
    }
}

TEST(DailyChallenge, TheCountdownReadsHoursMinutesAndSeconds) {
    struct Case {
        long long seconds;
        const char* text;
    };
    // 41104 seconds are 11 hours (39600), 25 minutes (1500) and 4 seconds. Values outside the
    // display are clamped: -5 shows zero, and 360000, a full 100 hours, shows 99:59:59.
    const Case cases[] = {{86400, "24:00:00"}, {41104, "11:25:04"}, {59, "00:00:59"}, {0, "00:00:00"}, {-5, "00:00:00"},
                          {360000, "99:59:59"}};
    for (const Case& c : cases) EXPECT_EQ(DailyChallenge::countdown(c.seconds), c.text) << c.seconds;
}

TEST(DailyChallenge, TheHistoryListsThePlayedDaysNewestFirst) {
    // An empty result means the day was not played, while 0 means it was played without scoring.
    // The history must leave out the first kind and keep the second.
    const auto bestOf = [](const CivilDate& d) -> std::optional<int> {
        if (d.text() == "2027-01-05") return 12;
        if (d.text() == "2027-01-01") return 0;
        if (d.text() == "2026-01-01") return 99;  // beyond the days asked for
        return std::nullopt;
    };
    const auto days = DailyChallenge::history(day("2027-01-05"), 30, bestOf);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].day.text(), "2027-01-05");
    EXPECT_EQ(days[0].best, 12);
    EXPECT_EQ(days[1].day.text(), "2027-01-01");
    EXPECT_EQ(days[1].best, 0) << "a day played without a point is still a day played";
}

// Checks the rule chosen for each key first, then a merge that uses two of those rules together.
TEST(DailyChallenge, EveryDaysBestNeverGoesDownAndEveryTallyAddsUpWhenTwoGamesMerge) {
    const engine::PrefKeyRules rules = RecordKeys::rules();
    using Rule = engine::PrefKeyRules::Rule;
    for (const std::string& key : {DailyChallenge::bestKey(day("2027-01-05")), DailyChallenge::bestKey(day("2099-12-31")),
                                   RecordKeys::bestStreak})
        EXPECT_EQ(rules.ruleFor(key), Rule::keepGreater) << key;
    for (const std::string& key : {RecordKeys::plays, RecordKeys::blocksBroken, RecordKeys::secondsPlayed})
        EXPECT_EQ(rules.ruleFor(key), Rule::addUp) << key;
    // This key begins with the same letters but lacks the dot of "daily.", so it falls back to the
    // default rule.
    EXPECT_EQ(rules.ruleFor("dailyX"), Rule::lastWriterWins) << "only the day keys share the prefix's rule";
    // This game played one since its last write; another game's nine are on disk already.
    const auto merged = rules.merge({{"daily.2027-01-05", 30}, {"stats.plays", 9}},
                                    {{"daily.2027-01-05", 12}, {"stats.plays", 1}}, {}, 2048);
    // The best takes the greater of 30 and 12, and the tally adds 9 and 1. Swapping the rules
    // would give 42 and 9, so the two numbers tell them apart.
    EXPECT_EQ(merged.records.at("daily.2027-01-05"), 30);
    EXPECT_EQ(merged.records.at("stats.plays"), 10);
}

}  // namespace
}  // namespace huedrop
