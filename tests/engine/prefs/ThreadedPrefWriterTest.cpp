#include "PrefTestSupport.h"

#include "support/engine/FaultyFileOps.h"
#include "engine/prefs/PrefFile.h"
#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/desktop/ThreadedPrefWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using engine::FaultyFileOps;
using engine::PrefFile;
using engine::PrefFileFormat;
using engine::PrefFileOps;
using engine::ThreadedPrefWriter;
using prefs_test::TempFolder;
using prefs_test::Watchdog;
using namespace std::chrono_literals;

TEST(ThreadedPrefWriter, AFlushDuringTheLastTryReturnsOnceTheThreadHasGone) {
    TempFolder folder;
    auto disk = std::make_shared<FaultyFileOps>();
    disk->slow(PrefFileOps::Op::fsync, 200ms);
    auto file = std::make_shared<PrefFile>(folder / "prefs.txt", disk, engine::PrefKeyRules{});
    ThreadedPrefWriter writer(file);

    writer.submit({{"0003", 1}});  // the first try begins and sits in its slow fsync
    while (disk->calls(PrefFileOps::Op::fsync) < 1) std::this_thread::sleep_for(1ms);
    writer.submit({{"0003", 2}});  // left for the last try, which stop() asks for
    std::thread stopper([&] { writer.stop(); });
    // The last try is under way (its fsync has begun) and the stopper waits in join:
    // a flush now waits for a try that will never come unless it sees the thread go.
    while (disk->calls(PrefFileOps::Op::fsync) < 2) std::this_thread::sleep_for(1ms);
    writer.submit({{"0003", 3}});
    {
        Watchdog watchdog("a flush while the writer stops");
        EXPECT_FALSE(writer.flush()) << "0003=3 came after the last try";
    }
    stopper.join();
    EXPECT_EQ(PrefFileFormat::parse(prefs_test::readFile(folder / "prefs.txt")).entries.at("0003"), 2);
    EXPECT_FALSE(writer.flush()) << "and a flush after the stop returns at once";
}

TEST(ThreadedPrefWriter, ChangesHandedOverDuringAFailedTryAreMergedKeyByKey) {
    TempFolder folder;
    auto disk = std::make_shared<FaultyFileOps>();
    disk->slow(PrefFileOps::Op::rename, 100ms);
    disk->fail(PrefFileOps::Op::rename, 1, EIO);
    auto file = std::make_shared<PrefFile>(folder / "prefs.txt", disk, engine::PrefKeyRules{});
    ThreadedPrefWriter writer(file);
    writer.submit({{"0003", 1}, {"theme", 1}});
    while (disk->calls(PrefFileOps::Op::rename) < 1) std::this_thread::sleep_for(1ms);
    // While the first try fails: a newer theme, and a key of its own.
    writer.submit({{"theme", 2}, {"music", 0}});
    EXPECT_TRUE(writer.flush());
    EXPECT_EQ(PrefFileFormat::parse(prefs_test::readFile(folder / "prefs.txt")).entries,
              (std::map<std::string, int>{{"0003", 1}, {"music", 0}, {"theme", 2}}));
    EXPECT_EQ(writer.takeWarnings().size(), 1u);
}

TEST(ThreadedPrefWriter, AnAmountAlreadyInAFileWhoseFolderSyncFailedIsNotAddedAgain) {
    TempFolder folder;
    auto disk = std::make_shared<FaultyFileOps>();
    disk->fail(PrefFileOps::Op::syncFolder, 1, EIO);
    auto file = std::make_shared<PrefFile>(folder / "prefs.txt", disk, prefs_test::gameRules());
    ThreadedPrefWriter writer(file);
    writer.submit({{"plays", 3}, {"theme", 1}});
    EXPECT_FALSE(writer.flush()) << "the folder sync failed";
    writer.submit({{"plays", 2}});
    EXPECT_TRUE(writer.flush());
    EXPECT_EQ(PrefFileFormat::parse(prefs_test::readFile(folder / "prefs.txt")).entries,
              (std::map<std::string, int>{{"plays", 5}, {"theme", 1}}));
    EXPECT_GE(disk->calls(PrefFileOps::Op::syncFolder), 2) << "the sync was tried again";
}
