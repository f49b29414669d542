// A play's replay, played back by the real binary, gives the play's event log
// byte for byte; its score is checked; a bad replay is exit 2 naming what is wrong.
#include "e2e/BinaryRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace huedrop::e2e {
namespace {

// The value of a replay's last "PREFIX<value>" line, and the text with that value replaced.
std::string noteValue(const std::string& text, const std::string& prefix) {
    // The newline in front ties the match to the start of a line, so the prefix inside another
    // line is passed over. A prefix on the text's very first line is not found either; the note
    // lines looked for here come after a header.
    const std::size_t at = text.rfind("\n" + prefix);
    if (at == std::string::npos) return "";
    // `at` is the index of the newline, so one more and the prefix's length lead to the value. For
    // "a\nnote score 42\n", at is 1, from is 1 + 1 + 11 = 13, the closing newline is at 15, and
    // the two characters from 13 are "42".
    const std::size_t from = at + 1 + prefix.size();
    return text.substr(from, text.find('\n', from) - from);
}

std::string withNote(const std::string& text, const std::string& prefix, const std::string& value) {
    const std::size_t at = text.rfind("\n" + prefix);
    // Without such a note the text comes back unchanged and a forged replay would equal the real
    // one, so callers first assert that noteValue finds something.
    if (at == std::string::npos) return text;
    const std::size_t from = at + 1 + prefix.size();
    // The value's line must end in a newline: without one, find gives npos and substr throws
    // std::out_of_range.
    return text.substr(0, from) + value + text.substr(text.find('\n', from));
}

TEST(e2eReplay, EveryRecordedHeadlessPlayReplaysToTheSameEventLog) {
    BinaryRun b;
    const std::string twoThumbs = b.write("s.txt", "0.5 click Level 1\n2 tap 100 400\n2 tap 400 400\n2.5 tap 120 500\n4 back\n5 back\n");
    const struct {
        std::string name;
        std::vector<std::string> args;
    } plays[] = {
        {"bot on a level", {"--level", "0003", "--bot", "--seed", "7", "--until", "gameover"}},
        {"the same level again, a best on record", {"--level", "0003", "--bot", "--seed", "11", "--until", "gameover"}},
        {"two thumbs from the menu", {"--script", twoThumbs, "--seed", "3", "--seconds", "8", "--fps", "50"}},
    };
    // The order of the plays matters: they share one BinaryRun and one p.txt, so the second play
    // on level 0003 meets the best the first one left.
    for (const auto& play : plays) {
        SCOPED_TRACE(play.name);
        std::vector<std::string> args = {"--headless", "--prefs", "p.txt", "--events", "a.jsonl", "--record", "a.replay"};
        args.insert(args.end(), play.args.begin(), play.args.end());
        ASSERT_EQ(b.run(args).status, 0);
        const std::string records = b.read("p.txt");
        // No --prefs here: beside --replay that option is refused with exit 2.
        auto r = b.run({"--headless", "--replay", b.path("a.replay").string(), "--events", "b.jsonl"});
        EXPECT_EQ(r.status, 0) << r.err;
        // Two empty logs would also compare equal, so the first must hold something for the next
        // check to count.
        EXPECT_FALSE(b.read("a.jsonl").empty());
        EXPECT_EQ(b.read("a.jsonl"), b.read("b.jsonl"));
        r = b.run({"--verify-replay", b.path("a.replay").string()});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        // The opposite verdict reads "does not stand", which does not contain "stands", so this
        // search cannot match it by accident.
        EXPECT_NE(r.out.find("stands"), std::string::npos) << r.out;
        EXPECT_EQ(b.read("p.txt"), records);  // played back, nothing on disk moves
    }
}

TEST(e2eReplay, ADailyPlaysReplayPlaysThatDayAgainWhetherItBeganHeadlessOrAtTheMenusButton) {
    BinaryRun b;
    const std::string button = b.write("s.txt", "0.5 click DailyButton\n");
    const struct {
        std::string name, start;
        std::vector<std::string> args;
    } plays[] = {
        {"--daily", "note start daily 2027-01-05\n", {"--daily", "2027-01-05", "--bot", "--seconds", "40"}},
        {"the menu's button", "note start menu\n", {"--script", button, "--bot", "--seconds", "40"}},
    };
    // `play` must stay a reference: its distance from the array's start names the prefs file,
    // 0.txt for the first play and 1.txt for the second. A copy would lie outside the array.
    for (const auto& play : plays) {
        SCOPED_TRACE(play.name);
        // Records of their own: a day already played keeps no new best at its start.
        std::vector<std::string> args = {"--headless", "--prefs", std::to_string(&play - plays) + ".txt", "--events", "a.jsonl",
                                         "--record", "a.replay"};
        args.insert(args.end(), play.args.begin(), play.args.end());
        auto r = b.run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string text = b.read("a.replay");
        EXPECT_NE(text.find(play.start), std::string::npos) << text.substr(0, 400);
        // Collects, in log order, the keys of the record events that begin with "daily."; rfind
        // with position 0 looks at the key's start alone. A missing key counts as "" and is
        // skipped.
        const auto days = [](const std::vector<nlohmann::json>& events) {
            std::vector<std::string> keys;
            for (const auto& e : ofKind(events, "record"))
                if (e.value("key", "").rfind("daily.", 0) == 0) keys.push_back(e.value("key", ""));
            return keys;
        };
        ASSERT_FALSE(days(b.events("a.jsonl")).empty()) << "a day's play keeps the day's best";
        ASSERT_FALSE(ofKind(b.events("a.jsonl"), "break").empty()) << "the bot played";

        r = b.run({"--headless", "--replay", b.path("a.replay").string(), "--events", "b.jsonl"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(b.read("a.jsonl"), b.read("b.jsonl"));
        r = b.run({"--verify-replay", b.path("a.replay").string()});
        EXPECT_EQ(r.status, 0) << r.out << r.err;

        const std::string score = noteValue(text, "note score ");
        ASSERT_FALSE(score.empty()) << text.substr(0, 400);
        b.write("forged.replay", withNote(text, "note score ", std::to_string(std::stoi(score) + 1)));
        r = b.run({"--verify-replay", b.path("forged.replay").string()});
        // Exit 1 means the replay could be played but its score differs; exit 2 is kept for a
        // replay that cannot be accepted at all.
        EXPECT_EQ(r.status, 1) << r.out << r.err;

        // The menu's day is the calendar's: the replay's calendar decides it, not today's.
        ASSERT_FALSE(noteValue(text, "note calendar ").empty());
        // Counted in seconds from 1970, this is noon UTC on 2027-02-01, the day expected below for
        // the menu's button.
        b.write("moved.replay", withNote(text, "note calendar ", "1801483200"));
        r = b.run({"--headless", "--replay", b.path("moved.replay").string(), "--events", "c.jsonl"});
        // Only the calendar note has changed, and plain --replay still ends with 0.
        EXPECT_EQ(r.status, 0) << r.err;
        const auto moved = days(b.events("c.jsonl"));
        ASSERT_FALSE(moved.empty());
        EXPECT_EQ(moved[0], play.name == "--daily" ? "daily.2027-01-05" : "daily.2027-02-01")
            << "a day given at the start stays; the menu's follows the calendar";
    }
}

TEST(e2eReplay, AReplayWithAWrongScoreDoesNotStand) {
    BinaryRun b;
    ASSERT_EQ(b.run({"--headless", "--prefs", "p.txt", "--level", "0003", "--bot", "--seed", "7", "--until", "gameover",
                     "--record", "a.replay"})
                  .status,
              0);
    const std::string text = b.read("a.replay");
    const std::string score = noteValue(text, "note score ");
    ASSERT_FALSE(score.empty());
    const std::string forged = withNote(text, "note score ", std::to_string(std::stoi(score) + 50));
    b.write("forged.replay", forged);
    auto r = b.run({"--verify-replay", b.path("forged.replay").string()});
    EXPECT_EQ(r.status, 1);
    // The message must name the score reached by playing back, which is the real one, not the
    // forged one 50 higher.
    EXPECT_NE(r.out.find("does not stand: played back, the score is " + score), std::string::npos) << r.out;
    // With the event log on standard output, each verdict goes to standard error: every line out is the log's.
    for (const std::string& file : {std::string("a.replay"), std::string("forged.replay")}) {
        SCOPED_TRACE(file);
        r = b.run({"--verify-replay", b.path(file).string(), "--events", "-"});
        EXPECT_EQ(r.status, file == "a.replay" ? 0 : 1);
        EXPECT_NE(r.err.find(file == "a.replay" ? "stands" : "does not stand"), std::string::npos) << r.err;
        // Must stop the test on empty output, since back() further down is undefined on an empty
        // string.
        ASSERT_FALSE(r.out.empty());
        std::size_t lines = 0;
        // Walks the lines as [at, end). For "{}\n{}\n" the pairs are 0 and 2, then 3 and 5, and
        // lines ends at 2. On an empty line out[at] is the newline itself, so the check fails
        // before out[end - 1] is looked at.
        for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1, ++lines)
            EXPECT_TRUE(r.out[at] == '{' && r.out[end - 1] == '}') << r.out.substr(at, end - at);
        EXPECT_GT(lines, 0u);
        // The loop stops at the last newline and would not see a cut line after it; this does.
        EXPECT_EQ(r.out.back(), '\n');
    }
}

TEST(e2eReplay, TheReplayOfALevelsBestIsKeptBesideTheRecordsAndReplacedOnlyByABetterPlay) {
    BinaryRun b;
    // Runs one play on the shared p.txt and returns its final score. It uses EXPECT because ASSERT
    // returns without a value, which a lambda returning int cannot do; at(0) throws if no gameover
    // was logged.
    const auto play = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--prefs", "p.txt", "--level", "0003", "--until", "gameover", "--events", "e.jsonl"};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(b.run(args).status, 0);
        return ofKind(b.events("e.jsonl"), "gameover").at(0).value("score", -1);
    };
    const int untouched = play({"--seed", "1"});  // no taps: a low score, yet the first best
    const std::string first = b.read("replays/0003.replay");
    // The newline after the number keeps a score of 12 from matching 120.
    EXPECT_NE(first.find("note score " + std::to_string(untouched) + "\n"), std::string::npos) << first;
    const int bot = play({"--seed", "2", "--bot"});
    // If the bot did no better, no replacement would be due and the checks after this would mean
    // nothing.
    ASSERT_GT(bot, untouched);
    const std::string best = b.read("replays/0003.replay");
    EXPECT_NE(best.find("note score " + std::to_string(bot) + "\n"), std::string::npos) << best;
    play({"--seed", "3"});  // worse: the best's replay stays
    // The whole text is compared, so a rewrite with an equal score would show too.
    EXPECT_EQ(b.read("replays/0003.replay"), best);
    // The kept replay is the best play: played back, its score stands.
    const auto r = b.run({"--verify-replay", b.path("replays/0003.replay").string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST(e2eReplay, ABadReplayIsExitTwoNamingFileLineAndCause) {
    BinaryRun b;
    const std::string head = "huedrop-replay 2\nbuild 0.1\nseed 7\nscreen 540 960\n";
    const struct {
        std::string text, says;
    } cases[] = {
        {head + "note start level 0999\nframes\nend\n", "starts at \"level 0999\", which is neither the menu nor a level"},
        {head + "note start daily 2027-02-30\nframes\nend\n", "starts at \"daily 2027-02-30\", which is neither"},
        {head + "note calendar -5\nframes\nend\n", "its calendar note \"-5\" is not a count of seconds"},
        {head + "note calendar 99999999999999\nframes\nend\n", "its calendar note \"99999999999999\" is not"},
        {head + "frames\n=0.01\n+10", "r.replay:7: the last line has no end"},
        {head + "frames\n=-1\nend\n", "r.replay:6: a frame's duration of -1"},
        {head + "frames\n=0.01\n+1000000000\nend\n", "r.replay:7: more than 20000000 frames"},
        {head + "frames\n=0.01\nD99999,10\nend\n", "r.replay:7: \"D99999,10\" is far outside the screen"},
        {"huedrop-replay 7\n", "r.replay:1: format version 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string file = b.write("r.replay", c.text);
        for (const std::string option : {"--replay", "--verify-replay"}) {
            auto r = b.run({"--headless", option, file, "--events", "e.jsonl"});
            EXPECT_EQ(r.status, 2);
            EXPECT_NE(r.err.find(option + ": "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            // The refusal comes before any output is opened: e.jsonl must not exist, even empty.
            EXPECT_EQ(b.files(), std::vector<std::string>{"r.replay"});
        }
    }
    // /dev/zero yields bytes without end, so this run returns only if the reader refuses it or
    // stops at a bound.
    for (const std::string& special : {std::string("/dev/zero"), b.path("").string()}) {
        auto r = b.run({"--headless", "--replay", special});
        EXPECT_EQ(r.status, 2) << special;
    }
    // A replay brings its own start and records: one given beside it is refused.
    b.write("r.replay", head + "frames\nend\n");
    // The file has its end line and none of the faults above, which leaves the added option as the
    // reason for exit 2.
    EXPECT_EQ(b.run({"--replay", b.path("r.replay").string(), "--prefs", "p.txt"}).status, 2);
    EXPECT_EQ(b.run({"--replay", b.path("r.replay").string(), "--seed", "4"}).status, 2);
    // Neither refused run may have created p.txt.
    EXPECT_EQ(b.files(), std::vector<std::string>{"r.replay"});
}

}  // namespace
}  // namespace huedrop::e2e
