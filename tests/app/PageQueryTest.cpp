/*
 * Checks how PageQuery::parse turns a page's query string into run options, a flag for console
 * events, an optional decoded replay and a list of warnings. A value that cannot be used leaves
 * its field unset and is reported in a warning rather than by an exception. Plain keys come first;
 * the replay tests then encode one good replay text with ReplayLink::encode, whole or with a
 * single edit. A replay or a day brings its own start, so a seed or level given beside it is
 * dropped with a warning.
 */
#include "app/PageQuery.h"
#include "engine/share/ReplayLink.h"

#include <gtest/gtest.h>

namespace huedrop::app {
namespace {

// Unknown keys must stay silent: utm_source=x and the bare flag, which has no '=', add no warning.
// The console request goes to eventsToConsole and leaves run.events unset.
TEST(PageQueryTest, ReadsSeedLevelAndConsoleEventsAndLeavesTheRestAlone) {
    const PageQuery::Result r = PageQuery::parse("?seed=42&level=0003&events=console&utm_source=x&flag");
    EXPECT_EQ(r.run.seed, std::optional<std::uint64_t>(42));
    EXPECT_EQ(r.run.level, std::optional<std::string>("0003"));
    EXPECT_TRUE(r.eventsToConsole);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_FALSE(r.run.headless);
    EXPECT_FALSE(r.run.events);

    const PageQuery::Result none = PageQuery::parse("");
    EXPECT_FALSE(none.run.seed || none.run.level || none.eventsToConsole);
    EXPECT_TRUE(none.warnings.empty());

    // Without the '?', escaped, and the last of a repeated key.
    const PageQuery::Result escaped = PageQuery::parse("level=%30%30%31%30&seed=1&seed=18446744073709551615");
    // %30 is '0' and %31 is '1', so the escaped value reads 0010 and is checked as a level id only
    // after decoding.
    EXPECT_EQ(escaped.run.level, std::optional<std::string>("0010"));
    // This is 2^64 - 1, the largest seed that fits, and it replaces the earlier seed=1 without a
    // warning.
    EXPECT_EQ(escaped.run.seed, std::optional<std::uint64_t>(18446744073709551615ull));
}

struct BadValue {
    const char* query;
    const char* named;  // what the warning must show
};

class PageQueryBadValueTest : public testing::TestWithParam<BadValue> {};

// Exactly one warning is expected, so a bad value may not be reported twice. The query is shown
// decoded.
TEST_P(PageQueryBadValueTest, IsNamedInAWarningAndIgnored) {
    const PageQuery::Result r = PageQuery::parse(GetParam().query);
    EXPECT_FALSE(r.run.seed);
    EXPECT_FALSE(r.run.level);
    EXPECT_FALSE(r.eventsToConsole);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find(GetParam().named), std::string::npos) << r.warnings[0];
    EXPECT_NE(r.warnings[0].find("ignored"), std::string::npos) << r.warnings[0];
}

// The long seed is 2^64, one past the largest that fits. In the shown text %20 becomes a space,
// the unprintable %00 becomes '?', and %zz stays as written because it is no valid escape.
INSTANTIATE_TEST_SUITE_P(Values, PageQueryBadValueTest,
                         testing::Values(BadValue{"?seed=abc", "?seed=abc"}, BadValue{"?seed=-1", "?seed=-1"},
                                         BadValue{"?seed=18446744073709551616", "?seed=18446744073709551616"},
                                         BadValue{"?seed=", "?seed="}, BadValue{"?seed=1%202", "?seed=1 2"},
                                         BadValue{"?level=9999", "?level=9999"}, BadValue{"?level=00", "?level=00"},
                                         BadValue{"?level=%00", "?level=?"}, BadValue{"?events=file.txt", "?events=file.txt"},
                                         BadValue{"?events=%zz", "?events=%zz"}));

}  // namespace
}  // namespace huedrop::app

namespace huedrop::app {
namespace {

const std::string goodReplay = "huedrop-replay 2\nbuild 0.1\nseed 7\nscreen 540 960\nrecord 0003 4\nnote start level 0003\nframes\n=4/240\n35D405,480\nr\n+90\nend\nnote score 2\n";

std::string linkOf(const std::string& text) { return engine::ReplayLink::encode(text); }

// Replaces the first occurrence of from in the good replay. The text must contain it: otherwise
// find gives npos and replace throws std::out_of_range, so a stale edit cannot pass unnoticed.
std::string with(const std::string& from, const std::string& to) {
    std::string text = goodReplay;
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(PageQueryReplayTest, AReplayLinkBringsItsPlayAndItsStart) {
    const PageQuery::Result r = PageQuery::parse("?replay=" + linkOf(goodReplay) + "&events=console");
    // Stops the test here if there is no replay, because the lines below dereference it; the first
    // warning, if there is one, tells why.
    ASSERT_TRUE(r.replay) << (r.warnings.empty() ? "" : r.warnings[0]);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.run.seed, std::optional<std::uint64_t>(7));
    EXPECT_EQ(r.run.level, std::optional<std::string>("0003"));
    EXPECT_EQ(r.run.width, 540);
    EXPECT_EQ(r.run.height, 960);
    EXPECT_TRUE(r.run.replay);
    EXPECT_EQ(r.replay->records.at("0003"), 4);
    EXPECT_EQ(r.replay->frameCount(), 128u);
    EXPECT_TRUE(r.eventsToConsole);

    // A seed or level beside it gives way, and says so; a menu start clears the level.
    const PageQuery::Result beside = PageQuery::parse("?level=0105&seed=3&replay=" + linkOf(with("level 0003", "menu")));
    // The edit turns the start note into "note start menu", so level 0105 from the query must not
    // survive as the level to open.
    ASSERT_TRUE(beside.replay);
    EXPECT_EQ(beside.run.seed, std::optional<std::uint64_t>(7));
    EXPECT_FALSE(beside.run.level);
    // One warning covers both the level and the seed, unlike a day link, which gives one for each.
    ASSERT_EQ(beside.warnings.size(), 1u);
    EXPECT_NE(beside.warnings[0].find("its own start"), std::string::npos);
}

TEST(PageQueryReplayTest, ADayLinkOpensThatDaysPlayAndItsOwnLevelAndSeedWin) {
    const PageQuery::Result r = PageQuery::parse("?daily=2027-01-05");
    EXPECT_EQ(r.run.daily, std::optional<std::string>("2027-01-05"));
    EXPECT_TRUE(r.warnings.empty());
    // One key stands before the day and one after it, so the outcome may not depend on their
    // order.
    const PageQuery::Result beside = PageQuery::parse("?level=0003&daily=2027-01-05&seed=4");
    EXPECT_EQ(beside.run.daily, std::optional<std::string>("2027-01-05"));
    EXPECT_FALSE(beside.run.level || beside.run.seed);
    EXPECT_EQ(beside.warnings.size(), 2u);
    // A day must exist in the calendar and be written with two-digit month and day: February 30
    // fails the first rule, 2027-1-5 the second.
    for (const char* bad : {"?daily=2027-02-30", "?daily=tomorrow", "?daily=", "?daily=2027-1-5"}) {
        const PageQuery::Result b = PageQuery::parse(bad);
        EXPECT_FALSE(b.run.daily) << bad;
        ASSERT_EQ(b.warnings.size(), 1u) << bad;
        EXPECT_NE(b.warnings[0].find(bad), std::string::npos) << b.warnings[0];
    }
}

TEST(PageQueryReplayTest, ABadLinkIsAWarningAndNoReplay) {
    const std::string good = linkOf(goodReplay);
    // Each link fails at a different stage. The first three break the link itself: the '!'
    // replaces index 8, which is reported as position 9 counting from 1, and the oversized link is
    // one character over the limit. The others decode to text that is then refused, mostly by the
    // number of its line.
    const struct {
        const char* name;
        std::string link;
        const char* says;
    } cases[] = {
        {"damaged", good.substr(0, 8) + "!" + good.substr(9), "position 9"},
        {"truncated", good.substr(0, good.size() / 2), "cut short"},
        {"oversized", std::string(engine::ReplayLink::maxLinkChars + 1, 'A'), "too long"},
        {"a wrong version", linkOf(with("huedrop-replay 2", "huedrop-replay 9")), ":1: format version 9"},
        {"a negative duration", linkOf(with("=4/240", "=-4/240")), ":8: "},
        {"a billion frames", linkOf(with("+90", "+1000000000")), ":11: "},
        {"a press far outside the screen", linkOf(with("D405,480", "D405,99999")), ":9: "},
        {"a level that does not exist", linkOf(with("level 0003", "level 0999")), "neither the menu nor a level"},
        {"not a replay at all", linkOf("hello"), ":1: "},
    };
    for (const auto& c : cases) {
        const PageQuery::Result r = PageQuery::parse("?replay=" + c.link);
        EXPECT_FALSE(r.replay) << c.name;
        EXPECT_FALSE(r.run.replay || r.run.seed || r.run.level) << c.name;
        ASSERT_EQ(r.warnings.size(), 1u) << c.name;
        EXPECT_NE(r.warnings[0].find(c.says), std::string::npos) << c.name << ": " << r.warnings[0];
        EXPECT_NE(r.warnings[0].find("?replay="), std::string::npos) << c.name << ": " << r.warnings[0];
    }
}

}  // namespace
}  // namespace huedrop::app
