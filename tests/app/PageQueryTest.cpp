/*
 * Checks how a page's query string turns into run options, a console-events switch and a list of
 * warnings. Parsing is a static call on a plain string, so the tests need no page and share no
 * state. Good queries are compared field by field. Bad values go through a parameterised suite,
 * where each one must leave its option unset and produce exactly one warning.
 */
#include "app/PageQuery.h"

#include <gtest/gtest.h>

namespace huedrop::app {
namespace {

TEST(PageQueryTest, ReadsSeedLevelAndConsoleEventsAndLeavesTheRestAlone) {
    // Keys the parser does not know, with a value (utm_source) or without one (flag), must pass
    // without a warning.
    const PageQuery::Result r = PageQuery::parse("?seed=42&level=0003&events=console&utm_source=x&flag");
    EXPECT_EQ(r.run.seed, std::optional<std::uint64_t>(42));
    EXPECT_EQ(r.run.level, std::optional<std::string>("0003"));
    EXPECT_TRUE(r.eventsToConsole);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_FALSE(r.run.headless);
    // The console choice is reported beside the run options, so run.events stays unset.
    EXPECT_FALSE(r.run.events);

    const PageQuery::Result none = PageQuery::parse("");
    EXPECT_FALSE(none.run.seed || none.run.level || none.eventsToConsole);
    EXPECT_TRUE(none.warnings.empty());

    // Without the '?', escaped, and the last of a repeated key.
    const PageQuery::Result escaped = PageQuery::parse("level=%30%30%31%30&seed=1&seed=18446744073709551615");
    EXPECT_EQ(escaped.run.level, std::optional<std::string>("0010"));
    // 2^64 - 1, the largest seed that fits. It replaces the earlier seed=1, and one more is
    // refused in the table below.
    EXPECT_EQ(escaped.run.seed, std::optional<std::uint64_t>(18446744073709551615ull));
}

struct BadValue {
    const char* query;
    const char* named;  // what the warning must show
};

class PageQueryBadValueTest : public testing::TestWithParam<BadValue> {};

TEST_P(PageQueryBadValueTest, IsNamedInAWarningAndIgnored) {
    const PageQuery::Result r = PageQuery::parse(GetParam().query);
    EXPECT_FALSE(r.run.seed);
    EXPECT_FALSE(r.run.level);
    EXPECT_FALSE(r.eventsToConsole);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find(GetParam().named), std::string::npos) << r.warnings[0];
    EXPECT_NE(r.warnings[0].find("ignored"), std::string::npos) << r.warnings[0];
}

// A warning shows the decoded value: 1%202 reads "1 2" and the NUL from %00 becomes '?', while the
// malformed %zz stays as written.
INSTANTIATE_TEST_SUITE_P(Values, PageQueryBadValueTest,
                         testing::Values(BadValue{"?seed=abc", "?seed=abc"}, BadValue{"?seed=-1", "?seed=-1"},
                                         BadValue{"?seed=18446744073709551616", "?seed=18446744073709551616"},
                                         BadValue{"?seed=", "?seed="}, BadValue{"?seed=1%202", "?seed=1 2"},
                                         BadValue{"?level=9999", "?level=9999"}, BadValue{"?level=00", "?level=00"},
                                         BadValue{"?level=%00", "?level=?"}, BadValue{"?events=file.txt", "?events=file.txt"},
                                         BadValue{"?events=%zz", "?events=%zz"}));

}  // namespace
}  // namespace huedrop::app
