// huedrop report: the built-in player on every level, a table on stdout and its progress on stderr.
#include "e2e/BinaryRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace huedrop::e2e {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(e2eReport, EveryLevelGetsARowItsStarsAddUpAndTheSameSeedGivesTheSameTable) {
    BinaryRun b;
    const auto first = b.run({"report", "--runs", "1", "--seed", "5"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<std::string> lines = linesOf(first.out);
    ASSERT_GE(lines.size(), 4u) << first.out;
    EXPECT_EQ(lines[0], "Bot report: 1 play per level, seeds 5 to 5");

    // The header, then a row a level in the catalogue's order.
    std::size_t header = 0;
    while (header < lines.size() && lines[header].rfind("level", 0) != 0) ++header;
    ASSERT_LT(header, lines.size()) << first.out;
    ASSERT_EQ(lines.size(), header + 1 + 44) << first.out;
    for (int g = 0; g < 4; ++g)
        for (int j = 0; j < 11; ++j) {
            const std::string& row = lines[header + 1 + std::size_t(g * 11 + j)];
            const std::string id = "0" + std::to_string(g) + (j < 10 ? "0" : "") + std::to_string(j);
            EXPECT_EQ(row.rfind(id, 0), 0u) << row;
            EXPECT_EQ(row.find("errors"), std::string::npos) << "a play met an error: " << row;
            if (j == 10) {
                EXPECT_NE(row.find("endless"), std::string::npos) << row;
                continue;
            }
            // One play a level: exactly one of the four star columns holds it.
            int whole = 0, none = 0;
            std::istringstream cells(row);
            for (std::string cell; cells >> cell;) {
                if (cell == "100%") ++whole;
                if (cell == "0%") ++none;
            }
            EXPECT_EQ(whole, 1) << row;
            EXPECT_EQ(none, 3) << row;
        }

    // Not a terminal: a line a level on stderr, no bar redrawn in place.
    EXPECT_EQ(first.err.find('\r'), std::string::npos);
    EXPECT_NE(first.err.find("level 0000 done: 1/44 plays"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("level 0310 done: 44/44 plays"), std::string::npos) << first.err;

    const auto again = b.run({"report", "--runs", "1", "--seed", "5"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, first.out) << "a report is repeated by its seed";
    EXPECT_TRUE(b.files().empty()) << "a report writes no records";
}

TEST(e2eReport, ABadCountOfRunsIsABadCommandLine) {
    BinaryRun b;
    for (const char* runs : {"0", "-1", "many"}) {
        const auto r = b.run({"report", "--runs", runs});
        EXPECT_EQ(r.status, 2) << runs << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << runs << ": " << r.out;
    }
}

}  // namespace
}  // namespace huedrop::e2e
