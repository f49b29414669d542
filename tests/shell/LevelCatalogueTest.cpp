/*
 * Checks how a level id becomes a parameter set, which ids are refused, what the level table holds
 * and how a score turns into stars. An id is two digits of group and two of row, so "0310" is
 * group 3, row 10. The loops cover groups 0 to 3 and rows 0 to 10, row 10 being the endless level.
 * Nothing here needs an engine or a scene, so the tests use no fixture.
 */
#include "shell/GameManager.h"
#include "shell/LevelCatalogue.h"

#include <gtest/gtest.h>

namespace huedrop {
namespace {

TEST(LevelCatalogueTest, TheEndlessLevelOfGroupZeroBuildsItsNineEntriesAsStored) {
    ParamSet set = LevelCatalogue::buildParameters("0010");
    // The values are compared as text, so the leading zeros count: a countdown of "0" instead of
    // "000" would fail.
    EXPECT_EQ(set, (ParamSet{{"level", "0010"}, {"infinite", "1"}, {"columns", "2"}, {"colors", "2"},
                             {"countdown", "000"}, {"star1", "00"}, {"star2", "00"}, {"star3", "00"}, {"stones", "0"}}));
}

TEST(LevelCatalogueTest, EveryBuiltSetHasNineEntriesAndNeverTheStarsToUnlock) {
    for (int g = 0; g < 4; ++g)
        for (int j = 0; j < 11; ++j) {
            std::string id = LevelCatalogue::levelId(g, j);
            ParamSet set = GameManager::buildLevelParameters(id);
            // The nine are the id itself and eight cells of the row; the stars to unlock stay in
            // the table.
            EXPECT_EQ(set.size(), 9u) << id;
            EXPECT_EQ(set.at("level"), id);
            // A play adds the score later with setParam, which refuses a key that is already
            // there, so a built set must not hold one.
            EXPECT_EQ(set.count("score"), 0u);
            EXPECT_EQ(set.at("countdown"), GameManager::LEVELS[g][j][LevelCatalogue::Countdown]) << "copied unparsed";
        }
}

TEST(LevelCatalogueTest, IdsThatAreNotFourDigitsOrNameNoRowBuildNothing) {
    // Wrong form and missing row are told apart by the exception type. "-001" and " 000" have four
    // characters and would pass a lenient number parser, so they show that each character must be
    // a digit.
    for (const char* bad : {"", "000", "00000", "0a00", "-001", " 000"})
        EXPECT_THROW(LevelCatalogue::buildParameters(bad), std::invalid_argument) << '"' << bad << '"';
    // "0011" is one row past the end of group 0, and "0400" is one group past the last.
    for (const char* outside : {"0011", "0400", "9999", "0099"})
        EXPECT_THROW(LevelCatalogue::buildParameters(outside), std::out_of_range) << outside;
    EXPECT_TRUE(LevelCatalogue::isLevelId("0310"));
    EXPECT_FALSE(LevelCatalogue::isLevelId("0311"));
}

// The table is typed in by hand; these are the rules it was made by, so a
// mistyped cell shows up here.
TEST(LevelCatalogueTest, TheTableFollowsTheRulesItWasMadeBy) {
    // Each array is indexed by group.
    const int columns[] = {2, 3, 2, 3}, colors[] = {2, 2, 3, 3}, firstUnlock[] = {0, 10, 30, 60};
    for (int g = 0; g < 4; ++g) {
        for (int j = 0; j < 11; ++j) {
            SCOPED_TRACE(LevelCatalogue::levelId(g, j));
            EXPECT_EQ(LevelCatalogue::cell(g, j, LevelCatalogue::Infinite), j == 10 ? 1 : 0);
            EXPECT_EQ(LevelCatalogue::cell(g, j, LevelCatalogue::Columns), columns[g]);
            EXPECT_EQ(LevelCatalogue::cell(g, j, LevelCatalogue::Colors), colors[g]);
            // A finite row needs its group's first value plus its row: group 2, row 3 needs 33.
            // The endless row needs ten more than the first value, 20 in group 1, except in group
            // 0, where it needs 0.
            EXPECT_EQ(LevelCatalogue::cell(g, j, LevelCatalogue::StarsToUnlock),
                      j == 10 ? firstUnlock[g] + (g == 0 ? 0 : 10) : firstUnlock[g] + j);
            // Groups 0 and 2 (and 1 and 3) share countdowns, thresholds and stones.
            for (auto c : {LevelCatalogue::Countdown, LevelCatalogue::Star1, LevelCatalogue::Star2, LevelCatalogue::Star3,
                           LevelCatalogue::Stones})
                EXPECT_EQ(LevelCatalogue::cell(g, j, c), LevelCatalogue::cell(g % 2, j, c));
            // The endless row is left out, since its three thresholds are equal and could not
            // rise.
            if (j < 10) {
                EXPECT_LT(LevelCatalogue::cell(g, j, LevelCatalogue::Star1), LevelCatalogue::cell(g, j, LevelCatalogue::Star2));
                EXPECT_LT(LevelCatalogue::cell(g, j, LevelCatalogue::Star2), LevelCatalogue::cell(g, j, LevelCatalogue::Star3));
                // Rows 0 to 5 have no stones; then the number climbs by one a row, from 1 in row 6
                // to 4 in row 9.
                EXPECT_EQ(LevelCatalogue::cell(g, j, LevelCatalogue::Stones), j < 6 ? 0 : j - 5);
            }
        }
    }
    EXPECT_EQ(LevelCatalogue::cell(0, 9, LevelCatalogue::Countdown), 74);
    EXPECT_EQ(LevelCatalogue::cell(1, 9, LevelCatalogue::Countdown), 102);
}

TEST(LevelCatalogueTest, AScoreEqualToAThresholdEarnsItsStar) {
    EXPECT_EQ(LevelCatalogue::starsFor(0, 2, 4), 0);
    EXPECT_EQ(LevelCatalogue::starsFor(0, 2, 5), 1);
    EXPECT_EQ(LevelCatalogue::starsFor(0, 2, 6), 2);
    EXPECT_EQ(LevelCatalogue::starsFor(0, 2, 8), 3);
    EXPECT_EQ(LevelCatalogue::starsFor(0, 2, 2147483647), 3);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(LevelCatalogue::starsFor(0, 2, -2147483647 - 1), 0);
}

TEST(LevelCatalogueTest, AStarIsEarnedOnlyWithTheStarsBeforeIt) {
    // Thresholds out of order: the third is reached, the second is not, so only one star.
    struct Case {
        LevelCatalogue::StarThresholds thresholds;
        int score;
        int stars;
    };
    // With {5, 9, 7} a score of 8 passes 5, stops at 9 and earns one star although it is above 7;
    // a score of 9 passes all three. With {6, 4, 2} a score of 5 fails at the first threshold and
    // earns none.
    for (const Case& c : {Case{{5, 9, 7}, 8, 1}, Case{{5, 9, 7}, 9, 3}, Case{{6, 4, 2}, 5, 0}, Case{{0, 0, 0}, 0, 3}})
        EXPECT_EQ(LevelCatalogue::starsFor(c.thresholds, c.score), c.stars)
            << c.thresholds[0] << "/" << c.thresholds[1] << "/" << c.thresholds[2] << " at " << c.score;
    // Every finite level's thresholds rise, so no score of the catalogue skips a star.
    for (int g = 0; g < 4; ++g)
        for (int j = 0; j < 10; ++j) {
            const auto t = LevelCatalogue::starThresholds(g, j);
            EXPECT_LE(t[0], t[1]) << g << "/" << j;
            EXPECT_LE(t[1], t[2]) << g << "/" << j;
        }
}

}  // namespace
}  // namespace huedrop
