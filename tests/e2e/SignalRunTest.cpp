// The real binary stopped by SIGINT, SIGTERM or SIGHUP in the middle of a long
// headless run: it ends at the end of a frame with everything written, and
// exits as shells expect of a process the signal ended.
#include "e2e/BinaryRun.h"
#include "engine/prefs/PrefFileFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace huedrop::e2e {
namespace {

struct StopSignal {
    int number;
    const char* name;
    int status;
};
void PrintTo(const StopSignal& s, std::ostream* os) { *os << s.name; }

// Whether this machine can draw a headless screenshot at all.
bool screenshotsWork() {
    static const bool works = [] {
        BinaryRun b;
        return b.run({"--headless", "--frames", "1", "--prefs", "p.txt", "--screenshot", "s.png"}).status == 0;
    }();
    return works;
}

class SignalRun : public ::testing::TestWithParam<StopSignal> {};

TEST_P(SignalRun, StopsAtAFramesEndWithEverythingWritten) {
    const StopSignal& s = GetParam();
    BinaryRun b;
    const bool shot = screenshotsWork();
    // Long enough never to end by itself; the built-in player sets a best early on.
    std::vector<std::string> args = {"--headless", "--seed", "3", "--level", "0100", "--bot", "--seconds", "1000000",
                                     "--prefs", "p.txt", "--events", "e.jsonl", "--dump", "d.json"};
    if (shot) args.insert(args.end(), {"--screenshot", "s.png"});
    // Signalled once the play is over and its best stored (the log itself is still in its buffer).
    auto r = b.runAndSignal(args, s.number, [&] { return b.read("p.txt").find("0100=") != std::string::npos; });
    ASSERT_EQ(r.status, s.status) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;

    // The event log is whole lines of JSON to its last byte.
    const std::string log = b.read("e.jsonl");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n');
    const auto events = b.events("e.jsonl");  // throws on a cut line
    const auto over = ofKind(events, "gameover");
    ASSERT_EQ(over.size(), 1u);

    const auto dump = nlohmann::json::parse(b.read("d.json"));
    // The signal comes after the play's end, during or after the cross-fade to the results.
    EXPECT_TRUE(dump["scene"] == "Game" || dump["scene"] == "GameOver") << dump["scene"];
    EXPECT_GE(dump["frame"].get<long long>(), events.back()["frame"].get<long long>());
    if (shot) {
        EXPECT_EQ(b.read("s.png").substr(1, 3), "PNG");
    }

    // The best of the play is on disk, and the store left no file of its own behind.
    const auto records = engine::PrefFileFormat::parse(b.read("p.txt"));
    EXPECT_FALSE(records.damaged());
    EXPECT_EQ(records.entries.at("0100"), over[0]["score"].get<int>());
    for (const std::string& f : b.files()) {
        EXPECT_EQ(f.find(".tmp"), std::string::npos) << "left behind: " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalRun,
                         ::testing::Values(StopSignal{SIGINT, "SIGINT", 130}, StopSignal{SIGTERM, "SIGTERM", 143},
                                           StopSignal{SIGHUP, "SIGHUP", 129}),
                         [](const ::testing::TestParamInfo<StopSignal>& info) { return std::string(info.param.name); });

// nohup and background jobs start a program with the signal ignored: it stays so.
TEST(e2eSignalRun, ASignalIgnoredAtStartStaysIgnored) {
    BinaryRun b;
    auto r = b.run({"--headless", "--frames", "2000000", "--prefs", "p.txt", "--dump", "d.json"},
                   "trap '' HUP; (sleep 0.3; kill -HUP $$) & exec");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(b.read("d.json"))["frame"], 2000000);
}

}  // namespace
}  // namespace huedrop::e2e
