// Several games on one record file: each write merges into what is on disk.
#include "PrefTestSupport.h"

#include "engine/prefs/AtomicFile.h"
#include "support/engine/FaultyFileOps.h"
#include "engine/prefs/PrefFile.h"
#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>

using engine::AtomicFile;
using engine::FaultyFileOps;
using engine::PrefFile;
using engine::PrefFileFormat;
using engine::PrefFileOps;
using engine::PrefStore;
using prefs_test::readFile;
using prefs_test::StderrCapture;
using prefs_test::TempFolder;
using Records = std::map<std::string, int>;

namespace {

Records onDisk(const std::filesystem::path& file) { return PrefFileFormat::parse(readFile(file)).entries; }

struct PrefMerge : ::testing::Test {
    TempFolder folder;
    std::filesystem::path file = folder / "prefs.txt";

    void open(PrefStore& store) {
        store.setKeyRules(prefs_test::gameRules());
        store.open(file);
    }
    std::vector<std::string> names() {
        return prefs_test::namesIn(folder.path(), [](const std::string&) { return true; });
    }
};

}  // namespace

TEST_F(PrefMerge, TwoGamesOnOneFileKeepEachOthersRecords) {
    PrefStore a, b;
    open(a);
    open(b);  // both start from the same empty file
    a.setInt("0003", 10);
    a.setInt("theme", 1);
    ASSERT_TRUE(a.flush());
    b.setInt("0003", 5);   // a worse play than a's: a's best stays
    b.setInt("0110", 7);
    b.setInt("theme", 2);  // chosen later: b's choice wins
    ASSERT_TRUE(b.flush());
    EXPECT_EQ(onDisk(file), (Records{{"0003", 10}, {"0110", 7}, {"theme", 2}}));

    // Choosing again the value a already holds is still a choice made last.
    a.setInt("theme", 1);
    a.setInt("0003", 11);
    ASSERT_TRUE(a.flush());
    EXPECT_EQ(onDisk(file), (Records{{"0003", 11}, {"0110", 7}, {"theme", 1}}));
    a.close();
    b.close();

    PrefStore next;
    StderrCapture err;
    open(next);
    EXPECT_EQ(next.all(), (Records{{"0003", 11}, {"0110", 7}, {"theme", 1}}));
    EXPECT_EQ(err.warnings(), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"prefs.txt", "prefs.txt.lock"}));
}

TEST_F(PrefMerge, TwoGamesAddingToOneTallyAtOnceLoseNoneOfIt) {
    prefs_test::writeFile(file, PrefFileFormat::write({{"plays", 5}, {"0003", 4}}));
    PrefStore a, b;
    open(a);
    open(b);  // both read five plays before either writes
    constexpr int each = 300;
    const auto play = [](PrefStore& store, int salt) {
        for (int i = 1; i <= each; ++i) {
            store.setIntUnlogged("plays", store.getInt("plays") + 1);
            store.setInt("0003", i);
            // Writes of every kind, amid the other game's: paced, handed over, waited for.
            if (i % 7 == salt) store.writeNow();
            else if (i % 53 == salt) store.flush();
            else store.endFrame();
        }
        store.close();
    };
    std::thread other([&] { play(b, 3); });
    play(a, 0);
    other.join();
    EXPECT_EQ(onDisk(file), (Records{{"0003", each}, {"plays", 5 + 2 * each}}));

    PrefStore next;
    open(next);
    next.setIntUnlogged("plays", next.getInt("plays") + 1);
    next.remove("0003");
    ASSERT_TRUE(next.flush());
    EXPECT_EQ(onDisk(file), (Records{{"plays", 6 + 2 * each}})) << "a later game counts on from the sum";
    next.remove("plays");
    next.setIntUnlogged("plays", 2);  // a tally reset, then counted afresh
    ASSERT_TRUE(next.flush());
    EXPECT_EQ(onDisk(file), (Records{{"plays", 2}}));
}

TEST_F(PrefMerge, AWriteReadsTheFileOnlyOnceItHoldsTheLock) {
    PrefStore store;
    open(store);
    // Another writer holds the lock: the store's write must wait for it, then build on its file.
    const int held = ::open(PrefFile::lockFileOf(file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    store.setInt("0003", 5);
    store.endFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(std::filesystem::exists(file)) << "written while another writer held the lock";
    ASSERT_FALSE(AtomicFile::replace(*PrefFileOps::posix(), file, PrefFileFormat::write({{"0110", 9}, {"0003", 2}})));
    ::close(held);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(onDisk(file), (Records{{"0003", 5}, {"0110", 9}}));
}

TEST_F(PrefMerge, TemporaryFilesOfRunningProcessesAreLeftAloneThoseOfGoneOnesRemoved) {
    // The parent runs (the test runner); a child that has ended and been reaped does not.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string running = "prefs.txt.tmp-" + std::to_string(::getppid()) + "-0123456789abcdef";
    const std::string orphaned = "prefs.txt.tmp-" + std::to_string(gone) + "-0123456789abcdef";
    prefs_test::writeFile(folder / running, "half of a running process's write");
    prefs_test::writeFile(folder / orphaned, "half of a killed process's write");

    auto disk = std::make_shared<FaultyFileOps>();
    PrefStore store;
    store.setFileOps(disk);
    open(store);
    store.setInt("0003", 1);
    ASSERT_TRUE(store.flush());
    StderrCapture err;
    disk->fail(PrefFileOps::Op::rename, 1, EIO, INT_MAX);
    store.setInt("0003", 2);
    EXPECT_FALSE(store.flush());  // this write's own temporary file is removed ...
    disk->clear();
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(onDisk(file).at("0003"), 2);
    // ... the running process's stays as it was, the killed one's is gone.
    EXPECT_EQ(names(), (std::vector<std::string>{"prefs.txt", "prefs.txt.lock", running}));
    EXPECT_EQ(readFile(folder / running), "half of a running process's write");
}

TEST_F(PrefMerge, ACrowdedFileMakesRoomForEveryKeyOfTheGameOnce) {
    Records foreign;
    for (std::size_t i = 0; i < PrefFileFormat::maxRecords; ++i) foreign["k" + std::to_string(10000 + i)] = 1;
    const std::string original = PrefFileFormat::write(foreign);
    ASSERT_FALSE(PrefFileFormat::parse(original).damaged());
    prefs_test::writeFile(file, original);

    Records mine;
    {
        PrefStore store;
        StderrCapture err;
        open(store);
        int value = 1;
        for (int g = 0; g < 4; ++g)
            for (int l = 0; l < 11; ++l) {
                const std::string id = prefs_test::levelId(g, l);
                store.setInt(id, mine[id] = value++);
                if (value % 10 == 0) {
                    ASSERT_TRUE(store.flush());  // room is made once, not per key
                }
            }
        store.setInt("theme", mine["theme"] = 3);
        store.setInt("music", mine["music"] = 0);
        ASSERT_TRUE(store.flush());
        const std::string printed = err.text();
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_NE(printed.find("no room for 46 keys"), std::string::npos) << printed;
        EXPECT_NE(printed.find("prefs.txt.damaged-1"), std::string::npos) << printed;
    }
    const Records now = onDisk(file);
    EXPECT_EQ(now.size(), PrefFileFormat::maxRecords);
    for (const auto& [key, value] : mine) EXPECT_EQ(now.count(key) ? now.at(key) : -1, value) << key;
    EXPECT_EQ(readFile(folder / "prefs.txt.damaged-1"), original) << "the keys left out are in the copy";
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.txt.damaged-2"));

    // The next run finds room at once.
    PrefStore next;
    StderrCapture quiet;
    open(next);
    next.setInt("0003", 500);
    EXPECT_TRUE(next.flush());
    EXPECT_EQ(onDisk(file).at("0003"), 500);
    EXPECT_EQ(quiet.warnings(), 0);
}

TEST_F(PrefMerge, ARemovedBestLeavesTheFileEvenWhenAnotherGameStoredAGreaterOne) {
    PrefStore a, b;
    open(a);
    open(b);
    a.setInt("0003", 10);
    a.setInt("0004", 3);
    ASSERT_TRUE(a.flush());
    b.setInt("0003", 40);  // another game's better best, which a never read
    b.setInt("theme", 2);
    ASSERT_TRUE(b.flush());

    a.remove("0003");
    a.remove("0004");
    EXPECT_FALSE(a.hasKey("0003"));
    EXPECT_EQ(a.getInt("0003", -1), -1);
    ASSERT_TRUE(a.flush());
    EXPECT_EQ(onDisk(file), (Records{{"theme", 2}}));

    // A best scored after the removal, by either game, is a best again.
    b.setInt("0003", 2);
    ASSERT_TRUE(b.flush());
    EXPECT_EQ(onDisk(file), (Records{{"0003", 2}, {"theme", 2}}));
}

TEST_F(PrefMerge, TheLastChangeOfAKeyInOneHandOverWins) {
    prefs_test::writeFile(file, PrefFileFormat::write({{"0003", 50}}));
    PrefStore store;
    open(store);
    store.setInt("0003", 60);
    store.remove("0003");  // removed after the write, in the same frame: gone
    store.setInt("0004", 7);
    store.remove("0004");
    store.setInt("0004", 1);  // written again after its removal: kept
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(onDisk(file), (Records{{"0004", 1}}));
    store.close();

    PrefStore next;
    open(next);
    EXPECT_EQ(next.all(), (Records{{"0004", 1}}));
}
