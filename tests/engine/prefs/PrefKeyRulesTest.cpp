/*
 * Checks how per-key rules decide what a write leaves in a record file that several processes
 * share. One table runs merge over disk contents, this process's changes, its own keys and a cap,
 * and compares the resulting records and the count set aside. Two further tests cover the steps
 * around it: joining changes not yet committed, and finding the rule of a key by its own name or
 * by prefix. Throughout, a change without a value (nullopt) is a removal.
 */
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
    // The merge table depends on exactly two declared keys, since both reserve room even when
    // absent. A third set() here would leave the crowded row with cap 5 room for 5 - 4 = 1 foreign
    // key instead of two, and so set aside 4 rather than 3.
    PrefKeyRules rules;
    rules.set("0003", Rule::keepGreater);
    rules.set("theme", Rule::lastWriterWins);
    rules.setPrefix("plays", Rule::addUp);  // a tally; not declared, so the room cases below stay
    return rules;
}

// One row of the merge table, filled by position, so the order of the fields must match the rows
// below.
struct MergeCase {
    const char* name;
    Records disk;
    engine::PrefChanges changes;
    std::set<std::string> own;  // written by this process earlier
    std::size_t cap;
    Records expected;
    // Foreign records dropped to make room, zero while the merged result fits the cap. With a, b,
    // m and z on disk, cap 4, a new "theme" and own key "m", three places are reserved, so one
    // foreign key (a) stays and b and z count as 2.
    std::size_t setAside;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MergeCase; otherwise a failing row is printed as raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class PrefKeyRulesMerge : public ::testing::TestWithParam<MergeCase> {};

}  // namespace

TEST_P(PrefKeyRulesMerge, AppliesOnlyThisProcessesChangesByTheirRules) {
    const MergeCase& c = GetParam();
    const PrefKeyRules::Merged merged = gameRules().merge(c.disk, c.changes, c.own, c.cap);
    EXPECT_EQ(merged.records, c.expected);
    EXPECT_EQ(merged.setAside, c.setAside);
    // Since the records must equal the expected ones, this also catches a row whose expectation
    // itself exceeds its cap.
    EXPECT_LE(merged.records.size(), c.cap);
}

// The row names become test names through the lambda at the end, so they must be unique and made
// of letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefKeyRulesMerge,
    ::testing::Values(
        MergeCase{"ABestOnDiskThatIsHigherStays", {{"0003", 17}}, {{"0003", 12}}, {}, 10, {{"0003", 17}}, 0},
        MergeCase{"AHigherBestOfOursReplacesIt", {{"0003", 12}}, {{"0003", 17}}, {}, 10, {{"0003", 17}}, 0},
        MergeCase{"ABestAtTheLowestValueIsKept", {{"0003", INT_MIN}}, {{"0003", INT_MIN + 1}}, {}, 10,
                  {{"0003", INT_MIN + 1}}, 0},
        // A tally's change is what this process added since its last write.
        MergeCase{"ATallyAddsOurPlaysToAnotherGames", {{"plays", 9}}, {{"plays", 3}}, {}, 10, {{"plays", 12}}, 0},
        MergeCase{"ATallyTheFileLacksStartsAtOurPlays", {}, {{"plays", 3}}, {}, 10, {{"plays", 3}}, 0},
        MergeCase{"ATallySaturatesRatherThanWraps", {{"plays", INT_MAX - 1}}, {{"plays", 5}}, {}, 10,
                  {{"plays", INT_MAX}}, 0},
        MergeCase{"ARemovedTallyLeavesTheFile", {{"plays", 9}}, {{"plays", std::nullopt}}, {}, 10, {}, 0},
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

TEST(PrefKeyRulesCombine, ChangesNotYetCommittedJoinByTheirRules) {
    struct Case {
        const char* name;
        engine::PrefChanges older, newer, expected;
    };
    const Case cases[] = {
        {"amounts added add up", {{"plays", 2}}, {{"plays", 3}}, {{"plays", 5}}},
        {"a newer best or choice replaces the older", {{"0003", 9}, {"theme", 1}}, {{"0003", 4}, {"theme", 2}},
         {{"0003", 4}, {"theme", 2}}},
        {"a removal replaces an amount", {{"plays", 2}}, {{"plays", std::nullopt}}, {{"plays", std::nullopt}}},
        {"a removal stands against a later amount", {{"plays", std::nullopt}}, {{"plays", 3}}, {{"plays", std::nullopt}}},
        {"a key of one side only is kept", {{"plays", 2}}, {{"theme", 1}}, {{"plays", 2}, {"theme", 1}}},
        {"amounts saturate", {{"plays", INT_MAX}}, {{"plays", 1}}, {{"plays", INT_MAX}}},
    };
    // The older changes go first, and the order matters: a best of 9 followed by 4 joins to 4.
    // Keeping the greater applies against the disk in merge, not between two changes of one
    // process.
    for (const Case& c : cases) EXPECT_EQ(gameRules().combined(c.older, c.newer), c.expected) << c.name;
    // Applying an amount twice would count it twice (9 + 3 = 12, then 15), whereas writing the
    // same best or choice again gives the same result.
    EXPECT_EQ(gameRules().withoutAdded({{"plays", 2}, {"theme", 1}, {"0003", 4}}),
              (engine::PrefChanges{{"theme", 1}, {"0003", 4}}))
        << "only the amounts of tallies are taken out";
    EXPECT_EQ(gameRules().withoutAdded({{"plays", std::nullopt}}), (engine::PrefChanges{{"plays", std::nullopt}}))
        << "a removal is no amount: it is tried again";
}

TEST(PrefKeyRulesPrefix, KeysOfOneKindShareTheRuleOfTheirLongestPrefixUnlessTheyHaveTheirOwn) {
    PrefKeyRules rules;
    // The prefix ends in a dot, so plain "day" does not match it and falls back to the last
    // writer, as any key without a rule does.
    rules.setPrefix("day.", Rule::keepGreater);
    rules.setPrefix("day.note.", Rule::lastWriterWins);
    rules.set("day.fixed", Rule::lastWriterWins);
    EXPECT_EQ(rules.ruleFor("day.2027-01-05"), Rule::keepGreater);
    EXPECT_EQ(rules.ruleFor("day.note.1"), Rule::lastWriterWins) << "the longer prefix";
    EXPECT_EQ(rules.ruleFor("day.fixed"), Rule::lastWriterWins) << "a key's own rule first";
    EXPECT_EQ(rules.ruleFor("day"), Rule::lastWriterWins) << "shorter than the prefix";
    EXPECT_FALSE(rules.declared("day.2027-01-05")) << "no room is reserved for keys without a fixed list";
    // Both keys go from 40 on disk to a change of 7, so only their rules can make the results
    // differ: the greater 40 stays under "day.", the later 7 wins under "day.note.". The cap is
    // far above two records, so room plays no part.
    const auto merged = rules.merge({{"day.2027-01-05", 40}, {"day.note.1", 40}}, {{"day.2027-01-05", 7}, {"day.note.1", 7}}, {}, 2048);
    EXPECT_EQ(merged.records, (Records{{"day.2027-01-05", 40}, {"day.note.1", 7}}));
}

}  // namespace
