// A record file whose theme is no theme, with a level started straight from
// the command line: the play field mends the theme, blocks keep coming, and no
// message carries a library's own text.
#include "e2e/BinaryRun.h"
#include "engine/prefs/PrefFileFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace huedrop::e2e {
namespace {

using engine::PrefFileFormat;

class DamagedThemeRun : public ::testing::TestWithParam<int> {};

TEST_P(DamagedThemeRun, TheLevelPlaysOnWithTheFirstTheme) {
    const int damaged = GetParam();
    BinaryRun b;
    b.write("p.txt", PrefFileFormat::write({{"theme", damaged}, {"0010", 3}}));
    auto r = b.run({"--headless", "--seed", "5", "--level", "0010", "--bot", "--seconds", "20", "--prefs", "p.txt", "--events",
                    "e.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;

    const auto events = b.events("e.jsonl");
    EXPECT_TRUE(ofKind(events, "error").empty()) << ofKind(events, "error").at(0).dump();
    EXPECT_GT(ofKind(events, "spawn").size(), 20u);
    EXPECT_GT(ofKind(events, "land").size(), 10u);
    EXPECT_LE(ofKind(events, "spawn").at(0)["gravity"].get<double>(), -400.0) << "theme 0's endless start";
    EXPECT_NE(r.err.find("the stored theme " + std::to_string(damaged) + " is not one of the themes 0 to 3"), std::string::npos)
        << r.err;
    for (const char* raw : {"vector::", "_M_", "__n", "basic_string", "std::"}) EXPECT_EQ(r.err.find(raw), std::string::npos) << r.err;

    const auto stored = PrefFileFormat::parse(b.read("p.txt"));
    EXPECT_FALSE(stored.damaged());
    EXPECT_EQ(stored.entries.at("theme"), 0) << "mended for the next run too";
    EXPECT_GE(stored.entries.at("0010"), 3);
}

INSTANTIATE_TEST_SUITE_P(Themes, DamagedThemeRun, ::testing::Values(99, -1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return (info.param < 0 ? "Minus" : "") + std::to_string(std::abs(info.param));
                         });

}  // namespace
}  // namespace huedrop::e2e
