#include "screens/ShareText.h"

#include <gtest/gtest.h>

namespace {

using huedrop::ShareText;

const std::string B = "\U0001F7E6", R = "\U0001F7E5", Y = "\U0001F7E8", S = "\u2B1B", E = "\u2B1C";

TEST(ShareTextTest, ComposesWhatWasPlayedTheScoreTheStarsAndThePicture) {
    const struct {
        const char* name;
        ShareText::Result result;
        std::string text;
    } cases[] = {
        {"a finite level, two stars", {"0003", "", 1240, 2, {"br", "y", ""}}, "Huedrop Level 3: 1240 \u2605\u2605\u2606\n" + R + E + E + "\n" + B + Y + E + "\n"},
        {"no stars", {"0012", "", 5, 0, {"s"}}, "Huedrop Level 12: 5 \u2606\u2606\u2606\n" + S + "\n"},
        {"stars beyond three are three", {"0001", "", 99, 7, {}}, "Huedrop Level 1: 99 \u2605\u2605\u2605\n"},
        {"an endless level has no stars", {"0100", "", 31, std::nullopt, {"rb", "b"}}, "Huedrop Level 100: 31\n" + B + E + "\n" + R + B + "\n"},
        {"a day's challenge names the day", {"0100", "2027-01-05", 42, std::nullopt, {"y"}}, "Huedrop daily 2027-01-05: 42\n" + Y + "\n"},
        {"level 0 keeps its zero", {"0000", "", 1, 1, {}}, "Huedrop Level 0: 1 \u2605\u2606\u2606\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShareText::compose(c.result), c.text) << c.name;
}

TEST(ShareTextTest, APictureShowsOnlyTheTopRowsOfTallColumns) {
    const std::string tall(ShareText::maxRows + 4, 'b');
    const std::string picture = ShareText::picture({tall + "r", "y"});
    std::string want = R + E + "\n";
    for (int i = 1; i < ShareText::maxRows; ++i) want += B + E + "\n";
    EXPECT_EQ(picture, want);
    EXPECT_EQ(ShareText::picture({"", ""}), "");
}

}  // namespace
