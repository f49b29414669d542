// The replays of the bests: a better play replaces the kept one, nothing else
// does, a key never names a path, and the folder stays bounded.
#include "engine/prefs/BestReplays.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The score note comes last and ends in a newline, which scoreOf needs before it takes the number:
// replayScoring(10) ends in "note score 10\n".
std::string replayScoring(int score) { return "huedrop-replay 2\nframes\nend\nnote score " + std::to_string(score) + "\n"; }

struct Folder {
    // The process id keeps test programs running side by side apart, and the test name keeps tests
    // within one program apart. current_test_info() is null outside a running test, so a Folder
    // can only be made inside one.
    fs::path dir = fs::temp_directory_path() / ("huedrop-best-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended early may have left under the same name. The folder is not made
    // again here, so the first offer has to succeed without it.
    Folder() { fs::remove_all(dir); }
    ~Folder() { fs::remove_all(dir); }
};

TEST(BestReplays, OnlyAGreaterScoreReplacesTheKeptReplay) {
    Folder f;
    BestReplays best(f.dir / "replays");
    std::string why;
    EXPECT_TRUE(best.offer("0003", 10, replayScoring(10), &why)) << why;
    // A tie is refused. The extra "x" makes this text differ from the kept one, so the read below
    // would show it if the tie had replaced it.
    EXPECT_FALSE(best.offer("0003", 10, replayScoring(10) + "x", &why));
    EXPECT_NE(why.find("scores 10"), std::string::npos) << why;
    EXPECT_FALSE(best.offer("0003", 4, replayScoring(4), &why));
    EXPECT_EQ(best.read("0003"), replayScoring(10));
    EXPECT_TRUE(best.offer("0003", 11, replayScoring(11), &why)) << why;
    EXPECT_EQ(BestReplays::scoreOf(*best.read("0003")), 11);
}

TEST(BestReplays, BadKeysAndOversizedReplaysAreRefusedAndTheFolderStaysBounded) {
    Folder f;
    BestReplays best(f.dir / "replays");
    std::string why;
    for (const std::string& key : std::vector<std::string>{"", "../records", "a/b", "x.replay", std::string(33, 'a')}) {
        EXPECT_FALSE(best.offer(key, 1, replayScoring(1), &why)) << key;
        EXPECT_FALSE(best.read(key)) << key;
    }
    EXPECT_FALSE(best.offer("big", 1, std::string(BestReplays::maxBytes + 1, 'x'), &why));
    // Indexes run from 0 to maxKept + 4, all with score 1. Each offer must be accepted, so a full
    // folder makes room by dropping a kept replay and not by refusing the new one.
    for (int i = 0; i < BestReplays::maxKept + 5; ++i) ASSERT_TRUE(best.offer("k" + std::to_string(i), 1, replayScoring(1), &why)) << why;
    int kept = 0;
    for (const auto& e : fs::directory_iterator(f.dir / "replays")) kept += e.path().extension() == ".replay";
    EXPECT_EQ(kept, BestReplays::maxKept);
    EXPECT_TRUE(best.read("k" + std::to_string(BestReplays::maxKept + 4)));  // the newest stays
    EXPECT_EQ(fs::exists(f.dir / "records"), false);
}

TEST(BestReplays, TheScoreIsReadOnlyFromAWholeNoteLine) {
    EXPECT_EQ(BestReplays::scoreOf(replayScoring(-3)), -3);
    // Without the newline, 12 could be the start of 120, so no score is given rather than a wrong
    // one.
    EXPECT_EQ(BestReplays::scoreOf("x\nnote score 12"), std::nullopt);  // cut short
    EXPECT_EQ(BestReplays::scoreOf("x\nnote score twelve\n"), std::nullopt);
    EXPECT_EQ(BestReplays::scoreOf("no note\n"), std::nullopt);
}

}  // namespace
}  // namespace engine
