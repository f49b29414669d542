#include "engine/prefs/PrefKeyRules.h"

#include <gtest/gtest.h>

#include <ostream>

#include <climits>

using engine::PrefKeyRules;
using Rule = PrefKeyRules::Rule;
using Records = std::map<std::string, int>;

namespace {

// Two keys of a game: a best score and a choice.
PrefKeyRules gameRules() {
    PrefKeyRules rules;
    rules.set("0003", Rule::keepGreater);
    rules.set("theme", Rule::lastWriterWins);
    return rules;
}

struct MergeCase {
    const char* name;
    Records disk;
    engine::PrefChanges changes;
    std::set<std::string> own;  // written by this process earlier
    std::size_t cap;
    Records expected;
    std::size_t setAside;
};
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class PrefKeyRulesMerge : public ::testing::TestWithParam<MergeCase> {};

}  // namespace

TEST_P(PrefKeyRulesMerge, AppliesOnlyThisProcessesChangesByTheirRules) {
    const MergeCase& c = GetParam();
    const PrefKeyRules::Merged merged = gameRules().merge(c.disk, c.changes, c.own, c.cap);
    EXPECT_EQ(merged.records, c.expected);
    EXPECT_EQ(merged.setAside, c.setAside);
    EXPECT_LE(merged.records.size(), c.cap);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefKeyRulesMerge,
    ::testing::Values(
        MergeCase{"ABestOnDiskThatIsHigherStays", {{"0003", 17}}, {{"0003", 12}}, {}, 10, {{"0003", 17}}, 0},
        MergeCase{"AHigherBestOfOursReplacesIt", {{"0003", 12}}, {{"0003", 17}}, {}, 10, {{"0003", 17}}, 0},
        MergeCase{"ABestAtTheLowestValueIsKept", {{"0003", INT_MIN}}, {{"0003", INT_MIN + 1}}, {}, 10,
                  {{"0003", INT_MIN + 1}}, 0},
        MergeCase{"TheLastWriterChoosesTheTheme", {{"theme", 2}}, {{"theme", 1}}, {}, 10, {{"theme", 1}}, 0},
        MergeCase{"AnUndeclaredKeyIsTheLastWritersToo", {{"x", 9}}, {{"x", 1}}, {}, 10, {{"x", 1}}, 0},
        MergeCase{"OtherProcessesKeysAreKept", {{"0110", 40}, {"music", 0}}, {{"0003", 5}}, {}, 10,
                  {{"0003", 5}, {"0110", 40}, {"music", 0}}, 0},
        // A removal beats every rule: the best leaves the file however great it is.
        MergeCase{"ARemovedBestLeavesTheFileWhateverItHeld", {{"0003", INT_MAX}, {"theme", 2}}, {{"0003", std::nullopt}}, {},
                  10, {{"theme", 2}}, 0},
        MergeCase{"ARemovedChoiceLeavesTheFile", {{"theme", 2}}, {{"theme", std::nullopt}}, {}, 10, {}, 0},
        MergeCase{"RemovingAKeyTheFileLacksChangesNothing", {{"0110", 4}}, {{"0003", std::nullopt}}, {}, 10, {{"0110", 4}}, 0},
        MergeCase{"NoChangesGiveTheDiskBack", {{"0003", 5}, {"y", 1}}, {}, {}, 10, {{"0003", 5}, {"y", 1}}, 0},
        // Past the cap the foreign keys that sort last give way, leaving room for every declared
        // key and every own key, present or not: two declared, one own ("m"), cap 5 -> two foreign stay.
        MergeCase{"ACrowdedFileMakesRoomForTheGamesKeys",
                  {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}},
                  {{"0003", 8}},
                  {"m"},
                  5,
                  {{"0003", 8}, {"a", 1}, {"b", 1}},
                  3},
        MergeCase{"AKeyThisProcessWroteBeforeKeepsItsRoom",
                  {{"a", 1}, {"b", 1}, {"m", 4}, {"z", 1}},
                  {{"theme", 3}},
                  {"m"},
                  4,
                  {{"a", 1}, {"m", 4}, {"theme", 3}},
                  2},
        MergeCase{"AFullFileThatNeedsNoNewRoomLosesNothing",
                  {{"0003", 1}, {"a", 1}, {"b", 1}},
                  {{"0003", 2}},
                  {},
                  3,
                  {{"0003", 2}, {"a", 1}, {"b", 1}},
                  0}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

namespace {

TEST(PrefKeyRulesPrefix, KeysOfOneKindShareTheRuleOfTheirLongestPrefixUnlessTheyHaveTheirOwn) {
    PrefKeyRules rules;
    rules.setPrefix("day.", Rule::keepGreater);
    rules.setPrefix("day.note.", Rule::lastWriterWins);
    rules.set("day.fixed", Rule::lastWriterWins);
    EXPECT_EQ(rules.ruleFor("day.2027-01-05"), Rule::keepGreater);
    EXPECT_EQ(rules.ruleFor("day.note.1"), Rule::lastWriterWins) << "the longer prefix";
    EXPECT_EQ(rules.ruleFor("day.fixed"), Rule::lastWriterWins) << "a key's own rule first";
    EXPECT_EQ(rules.ruleFor("day"), Rule::lastWriterWins) << "shorter than the prefix";
    EXPECT_FALSE(rules.declared("day.2027-01-05")) << "no room is reserved for keys without a fixed list";
    const auto merged = rules.merge({{"day.2027-01-05", 40}, {"day.note.1", 40}}, {{"day.2027-01-05", 7}, {"day.note.1", 7}}, {}, 2048);
    EXPECT_EQ(merged.records, (Records{{"day.2027-01-05", 40}, {"day.note.1", 7}}));
}

}  // namespace
