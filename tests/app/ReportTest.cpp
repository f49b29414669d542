/*
 * Checks the figures and texts of Report: the median, the refusal of a bad level id, the progress
 * written while levels are played, and the finished table. Only the progress test needs real
 * plays, one per level; the table test fills its rows by hand, so its numbers do not depend on how
 * well a level is played.
 */
#include "app/Report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>

namespace huedrop::app {
namespace {

TEST(Report, MedianOfOddAndEvenCounts) {
    // No scores give 0 rather than an error.
    EXPECT_DOUBLE_EQ(Report::median({}), 0);
    EXPECT_DOUBLE_EQ(Report::median({5}), 5);
    EXPECT_DOUBLE_EQ(Report::median({9, 1, 5}), 5);
    // The input is unsorted on purpose: in order it is 1, 2, 3, 4, and the middle pair gives (2 +
    // 3) / 2 = 2.5.
    EXPECT_DOUBLE_EQ(Report::median({4, 1, 3, 2}), 2.5);
}

TEST(Report, APlayOfAnIdThatNamesNoLevelStopsWithWhatIsWrongAndPlaysNothing) {
    struct Case {
        const char* id;
        const char* message;
    };
    // The form of the id is judged before the catalogue is searched: 0500 has four digits and
    // fails only at the second step.
    for (const Case& c : {Case{"01", "level id \"01\" is not four digits"}, Case{"x000", "level id \"x000\" is not four digits"},
                          Case{"0500", "level id \"0500\" names no level of the catalogue"}}) {
        try {
            Report::playOnce(c.id, 1);
            ADD_FAILURE() << c.id << " was played";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(Report, ProgressRedrawsABarOnATerminalAndWritesALineALevelIntoALog) {
    Report::Options options;
    options.runs = 1;
    for (const bool terminal : {true, false}) {
        SCOPED_TRACE(terminal ? "terminal" : "log");
        std::ostringstream progress;
        const auto rows = Report::collect(options, 5, &progress, terminal);
        // With one run a level, 44 rows mean 44 plays, which is where the counts below come from.
        ASSERT_EQ(rows.size(), 44u);
        const std::string text = progress.str();
        if (terminal) {
            // The bar is redrawn in place at least once a level, and the single line feed ends it.
            EXPECT_GE(std::count(text.begin(), text.end(), '\r'), 44);
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        } else {
            EXPECT_EQ(text.find('\r'), std::string::npos) << "a carriage return in a log";
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 44) << text;
            EXPECT_NE(text.find("level 0000 done: 1/44 plays\n"), std::string::npos) << text;
            EXPECT_NE(text.find("level 0310 done: 44/44 plays\n"), std::string::npos) << text;
        }
    }
}

TEST(Report, ATableRowShowsThresholdsScoresAndStarShares) {
    Report::Row finite;
    finite.level = "0003";
    finite.columns = 2;
    finite.colors = 2;
    finite.star1 = 7;
    finite.star2 = 8;
    finite.star3 = 10;
    // Sorted these are 6, 8, 9, 10, so the row shows 6 as the least, 8.5 as the median and 10 as
    // the most. The star counts 1, 0, 2, 1 out of four plays become 25%, 0%, 50% and 25%.
    finite.scores = {6, 9, 10, 8};
    finite.stars[0] = 1;
    finite.stars[2] = 2;
    finite.stars[3] = 1;
    Report::Row endless;
    endless.level = "0010";
    endless.columns = 2;
    endless.colors = 2;
    // An endless level has no star thresholds, so its shares print as dashes; the capped count is
    // added at the end of the row.
    endless.endless = true;
    endless.scores = {100, 300};
    endless.capped = 1;
    std::ostringstream out;
    Report::print({finite, endless}, 7, 4, out);
    const std::string text = out.str();
    // Four runs from seed 7 use seeds 7, 8, 9 and 10, so the last one is 7 + 4 - 1.
    EXPECT_NE(text.find("seeds 7 to 10"), std::string::npos) << text;
    EXPECT_NE(text.find("0003      2      2 7/8/10          6     8.5     10    25%     0%    50%    25%"), std::string::npos) << text;
    EXPECT_NE(text.find("0010      2      2 endless       100   200.0    300      -      -      -      -  1 capped"), std::string::npos)
        << text;
}

}  // namespace
}  // namespace huedrop::app
