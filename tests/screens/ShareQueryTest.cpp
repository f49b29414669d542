// What a shared result's link opens: the replay while its link is short enough
// to survive any browser, messenger or server; past that the level, with a note
// saying so (never a link silently dropped); a day's result opens the day.
#include "screens/ShareQuery.h"

#include "engine/share/ReplayLink.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace huedrop {
namespace {

// Replay-like text that deflate cannot shrink much: random frame lines.
std::string noisyReplay(std::size_t bytes) {
    std::mt19937 random(5);
    std::string text = "huedrop-replay 2\nseed 7\nframes\n";
    while (text.size() < bytes) text += std::to_string(random() % 1000) + "D" + std::to_string(random() % 540) + "," + std::to_string(random() % 960) + "\n";
    return text + "end\n";
}

TEST(ShareQuery, ALinkThatFitsCarriesTheReplayAndOneTooLongOpensTheLevelSayingWhy) {
    const std::string small = "huedrop-replay 2\nseed 7\nframes\n+600\nend\nnote score 4\n";
    const ShareQuery::Choice fits = ShareQuery::choose(small, "0003", "");
    ASSERT_EQ(fits.query.rfind("replay=", 0), 0u) << fits.query;
    EXPECT_EQ(engine::ReplayLink::decode(fits.query.substr(7)), small);
    EXPECT_EQ(fits.note, "");

    const std::string large = noisyReplay(40000);
    ASSERT_GT(engine::ReplayLink::encode(large).size(), ShareQuery::safeLinkChars);
    const ShareQuery::Choice falls = ShareQuery::choose(large, "0003", "");
    EXPECT_EQ(falls.query, "level=0003");
    EXPECT_NE(falls.note.find("too long for a link"), std::string::npos) << falls.note;
    EXPECT_NE(falls.note.find("opens the level"), std::string::npos) << falls.note;

    // The longest replay that still goes as a link, and one a little longer.
    std::size_t low = 0, high = large.size();
    while (low + 1 < high) {
        const std::size_t mid = (low + high) / 2;
        (std::string("replay=").size() + engine::ReplayLink::encode(large.substr(0, mid)).size() <= ShareQuery::safeLinkChars ? low : high) = mid;
    }
    EXPECT_LE(ShareQuery::choose(large.substr(0, low), "0003", "").query.size(), ShareQuery::safeLinkChars);
    EXPECT_EQ(ShareQuery::choose(large.substr(0, low), "0003", "").query.rfind("replay=", 0), 0u);
    EXPECT_EQ(ShareQuery::choose(large.substr(0, high), "0003", "").query, "level=0003");
}

TEST(ShareQuery, ADaysResultOpensTheDayAndAPlayTooLargeToRecordOpensTheLevel) {
    const struct {
        const char* what;
        std::string replay, day, query;
        bool noted;
    } cases[] = {
        {"a day's play, short", "huedrop-replay 2\nframes\nend\n", "2027-01-05", "daily=2027-01-05", false},
        {"a day's play, long", noisyReplay(40000), "2027-01-05", "daily=2027-01-05", false},
        {"no replay (it overflowed)", "", "", "level=0110", true},
    };
    for (const auto& c : cases) {
        const ShareQuery::Choice choice = ShareQuery::choose(c.replay, "0110", c.day);
        EXPECT_EQ(choice.query, c.query) << c.what;
        EXPECT_EQ(!choice.note.empty(), c.noted) << c.what;
    }
}

}  // namespace
}  // namespace huedrop
