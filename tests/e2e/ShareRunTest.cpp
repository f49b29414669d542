// Share on the results card, by the real binary: the replay file it writes
// beside the records plays back to the play's own event log, up to the press.
#include "e2e/BinaryRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace huedrop::e2e {
namespace {

std::string upToShare(const std::vector<nlohmann::json>& events) {
    std::string out;
    for (const nlohmann::json& e : events) {
        out += e.dump() + "\n";
        if (e.value("event", "") == "share") break;
    }
    return out;
}

TEST(e2eShare, TheSharedReplayIsWrittenBesideTheRecordsAndPlaysBackToTheSameLog) {
    BinaryRun b;
    // Long after the results open: the bot ends the level well before.
    const std::string script = b.write("s.txt", "40 click Canvas/ShareButton\n");
    auto r = b.run({"--headless", "--prefs", "p.txt", "--level", "0003", "--bot", "--script", script, "--seed", "7",
                    "--events", "a.jsonl", "--until", "share", "--seconds", "60"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto events = b.events("a.jsonl");
    ASSERT_EQ(ofKind(events, "share").size(), 1u);
    const int score = ofKind(events, "gameover").at(0).value("score", -1);
    const std::string file = "shared/0003-" + std::to_string(score) + ".replay";
    ASSERT_TRUE(std::filesystem::exists(b.path(file))) << "files: " << b.files().size();
    const std::string records = b.read("p.txt");

    r = b.run({"--headless", "--replay", b.path(file).string(), "--events", "b.jsonl"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(upToShare(b.events("b.jsonl")), upToShare(events));
    // Played back, the press shares nothing again and no record moves.
    EXPECT_EQ(b.read("p.txt"), records);
    r = b.run({"--verify-replay", b.path(file).string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
}  // namespace huedrop::e2e
