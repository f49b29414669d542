#include "PrefTestSupport.h"

#include "engine/prefs/AtomicFile.h"
#include "support/engine/FaultyFileOps.h"
#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <thread>
#include <tuple>

using engine::AtomicFile;
using engine::FaultyFileOps;
using engine::PrefFileFormat;
using engine::PrefFileOps;
using engine::PrefStore;
using prefs_test::readFile;
using prefs_test::StderrCapture;
using prefs_test::TempFolder;
using Op = PrefFileOps::Op;

namespace {

// One file operation fails from its nth call on, with one errno, until the fault is cleared.
using Fault = std::tuple<Op, int /*errno*/, int /*nth*/>;

class PrefStoreFault : public ::testing::TestWithParam<Fault> {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / "prefs.txt";
    std::shared_ptr<FaultyFileOps> disk = std::make_shared<FaultyFileOps>();
};

std::string faultName(const ::testing::TestParamInfo<Fault>& info) {
    const Op op = std::get<0>(info.param);
    std::string name = PrefFileOps::name(op);
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name + "_" + strerrorname_np(std::get<1>(info.param)) + "_call" + std::to_string(std::get<2>(info.param));
}

}  // namespace

TEST_P(PrefStoreFault, TheGameGoesOnAndTheFileIsOldOrNew) {
    const auto [op, error, nth] = GetParam();
    PrefStore store;
    store.setFileOps(disk);
    store.open(file);
    store.setInt("theme", 1);
    ASSERT_TRUE(store.flush());

    StderrCapture err;
    disk->fail(op, nth, error, INT_MAX);
    std::string lastGood = readFile(file);
    int score = 0;
    // Each round is one write of the file; the fault strikes in round nth at the latest. A
    // failed close of a descriptor that was only read (the lock's, the old file's) harms no
    // write: the round after it fails then.
    bool struck = false;
    while (!struck && score < nth + 2) {
        store.setInt("0003", ++score);
        if (store.flush()) lastGood = readFile(file);
        else struck = true;
    }
    ASSERT_TRUE(struck) << "the fault never struck";
    EXPECT_FALSE(store.flush());

    // The frames go on while the disk is at fault, and the values stay in memory.
    for (int frame = 0; frame < 30; ++frame) {
        store.setInt("0003", ++score);
        store.endFrame();
    }
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getInt("0003"), score);
    EXPECT_EQ(store.getInt("theme"), 1);

    const std::string disked = readFile(file);
    const auto parsed = PrefFileFormat::parse(disked);
    EXPECT_FALSE(parsed.damaged());
    if (op == Op::syncFolder) {
        // The rename was done, only its durability is in doubt: a whole file, the last good one or newer.
        const auto scoreIn = [](const std::map<std::string, int>& entries) {
            return entries.count("0003") ? entries.at("0003") : 0;
        };
        EXPECT_EQ(parsed.entries.at("theme"), 1);
        EXPECT_GE(scoreIn(parsed.entries), scoreIn(PrefFileFormat::parse(lastGood).entries));
        EXPECT_LE(scoreIn(parsed.entries), score);
    } else {
        EXPECT_EQ(disked, lastGood) << "the old file must stay until a new one is whole";
        EXPECT_EQ(prefs_test::namesIn(folder.path(),
                                      [&](const std::string& name) { return AtomicFile::isTemporaryOf(file, name); }),
                  std::vector<std::string>{})
            << "a failed write leaves no temporary file";
    }

    const std::string printed = err.text();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find(file.string()), std::string::npos) << printed;
    EXPECT_NE(printed.find(std::string(PrefFileOps::name(op)) + ": " + std::strerror(error)), std::string::npos)
        << printed;

    // Once the fault is gone the records are written, with no new write needed.
    disk->clear();
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(PrefFileFormat::parse(readFile(file)).entries,
              (std::map<std::string, int>{{"theme", 1}, {"0003", score}}));
    store.setInt("0003", score + 1);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(PrefFileFormat::parse(readFile(file)).entries.at("0003"), score + 1);
}

INSTANTIATE_TEST_SUITE_P(EachOperation, PrefStoreFault,
                         ::testing::Combine(::testing::Values(Op::open, Op::read, Op::lock, Op::write, Op::fsync,
                                                              Op::close, Op::rename, Op::syncFolder),
                                            ::testing::Values(ENOSPC, EROFS, EIO, EACCES), ::testing::Values(1, 3)),
                         faultName);

TEST(PrefStoreFaults, APassingFaultIsOutlivedWithoutAnotherWrite) {
    TempFolder folder;
    const auto file = folder / "prefs.txt";
    auto disk = std::make_shared<FaultyFileOps>();
    disk->fail(Op::rename, 1, EIO);
    PrefStore store;
    store.setFileOps(disk);
    store.open(file);
    StderrCapture err;
    store.setInt("0003", 4);
    store.endFrame();
    // Nothing more from the game: the writer tries again by itself.
    const auto start = std::chrono::steady_clock::now();
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(PrefFileFormat::parse(readFile(file)).entries.at("0003"), 4);
    EXPECT_EQ(disk->calls(Op::rename), 2);
    store.endFrame();  // the frame that prints what the writer found
    EXPECT_EQ(err.warnings(), 1);
}

TEST(PrefStoreFaults, ShortWritesStillWriteTheWholeFile) {
    TempFolder folder;
    const auto file = folder / "prefs.txt";
    auto disk = std::make_shared<FaultyFileOps>();
    disk->limitWrites(3);
    std::map<std::string, int> records;
    {
        PrefStore store;
        store.setFileOps(disk);
        store.open(file);
        for (int level = 0; level < 44; ++level) store.setInt("00" + std::to_string(10 + level), level * 1000 - 7);
        records = store.all();
        EXPECT_TRUE(store.flush());
    }
    EXPECT_GT(disk->calls(Op::write), 100);
    const auto parsed = PrefFileFormat::parse(readFile(file));
    EXPECT_FALSE(parsed.damaged());
    EXPECT_EQ(parsed.entries, records);
}

// Another game stopped with Ctrl-Z while it held the lock: the warning names it and says
// how to let it go on, and what this game could not write is kept for the next start.
TEST(PrefStoreFault, ALockHeldByAStoppedProcessIsNamedAndTheRecordsOutliveTheRun) {
    TempFolder folder;
    const auto file = folder / "prefs.txt";
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::prctl(PR_SET_NAME, "lockholder");
        const int fd = ::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    ASSERT_GT(holder, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, WUNTRACED), holder);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the holder ended before it held the lock";
    {
        PrefStore store;
        StderrCapture err;
        store.open(file);
        store.setInt("0003", 7);
        store.close();  // its last try waits for the lock as long as any write does
        const std::string printed = err.text();
        EXPECT_NE(printed.find("held by process " + std::to_string(holder) + " (lockholder), which is stopped (fg in its "
                               "terminal, or kill -CONT " + std::to_string(holder) + ")"),
                  std::string::npos)
            << printed;
        EXPECT_NE(printed.find("are kept in " + file.string() + ".unsaved-"), std::string::npos) << printed;
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, &status, 0);

    PrefStore next;
    next.open(file);
    EXPECT_EQ(next.getInt("0003"), 7);
    EXPECT_EQ(PrefFileFormat::parse(readFile(file)).entries.at("0003"), 7);
    EXPECT_EQ(prefs_test::namesIn(folder.path(), [](const std::string& name) { return name.find(".unsaved-") != std::string::npos; }),
              std::vector<std::string>{});
}
