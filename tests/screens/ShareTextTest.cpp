/*
 * Checks the text a player shares: a heading with level or day, score and stars, then a picture of
 * the columns drawn with coloured squares.
 */
#include "screens/ShareText.h"

#include <gtest/gtest.h>

namespace {

using huedrop::ShareText;

const std::string B = "\U0001F7E6", R = "\U0001F7E5", Y = "\U0001F7E8", S = "\u2B1B", E = "\u2B1C";

TEST(ShareTextTest, ComposesWhatWasPlayedTheScoreTheStarsAndThePicture) {
    const struct {
        const char* name;
        // Each string is a column read from the bottom up, while the picture prints from the top
        // down. {"br", "y", ""} gives red, empty, empty and then blue, yellow, empty.
        ShareText::Result result;
        std::string text;
    } cases[] = {
        {"a finite level, two stars", {"0003", "", 1240, 2, {"br", "y", ""}}, "Huedrop level 1-4: 1240 \u2605\u2605\u2606\n" + R + E + E + "\n" + B + Y + E + "\n"},
        {"no stars", {"0102", "", 5, 0, {"s"}}, "Huedrop level 2-3: 5 \u2606\u2606\u2606\n" + S + "\n"},
        {"stars beyond three are three", {"0001", "", 99, 7, {}}, "Huedrop level 1-2: 99 \u2605\u2605\u2605\n"},
        {"an endless level has no stars, and its own name", {"0110", "", 31, std::nullopt, {"rb", "b"}}, "Huedrop endless 2: 31\n" + B + E + "\n" + R + B + "\n"},
        {"a day's challenge names the day", {"0310", "2027-01-05", 42, std::nullopt, {"y"}}, "Huedrop daily 2027-01-05: 42\n" + Y + "\n"},
        {"worlds and levels count from 1", {"0309", "", 1, 1, {}}, "Huedrop level 4-10: 1 \u2605\u2606\u2606\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShareText::compose(c.result), c.text) << c.name;
}

TEST(ShareTextTest, APictureShowsOnlyTheTopRowsOfTallColumns) {
    // With the red block the column is maxRows + 5 high. The picture keeps the red and the maxRows
    // - 1 blues below it, and drops the lowest five.
    const std::string tall(ShareText::maxRows + 4, 'b');
    const std::string picture = ShareText::picture({tall + "r", "y"});
    std::string want = R + E + "\n";
    for (int i = 1; i < ShareText::maxRows; ++i) want += B + E + "\n";
    EXPECT_EQ(picture, want);
    EXPECT_EQ(ShareText::picture({"", ""}), "");
}

}  // namespace
