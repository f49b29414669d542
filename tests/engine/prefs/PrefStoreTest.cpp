#include "PrefTestSupport.h"

#include "engine/core/EventLog.h"
#include "support/engine/FaultyFileOps.h"
#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <sys/stat.h>
#include <thread>

using engine::FaultyFileOps;
using engine::PrefFileFormat;
using engine::PrefFileOps;
using engine::PrefStore;
using prefs_test::StderrCapture;
using prefs_test::TempFolder;

namespace {

using Clock = std::chrono::steady_clock;

// A missing file reads as empty text, so callers can poll before the first write. Damage is not
// reported here; tests that care call damaged() themselves.
std::map<std::string, int> onDisk(const std::filesystem::path& file) {
    return PrefFileFormat::parse(prefs_test::readFile(file)).entries;
}

// Waits up to `most` for the file to hold `want`; what it held last.
std::map<std::string, int> awaitOnDisk(const std::filesystem::path& file, const std::map<std::string, int>& want,
                                       std::chrono::milliseconds most) {
    const auto start = Clock::now();
    std::map<std::string, int> disk = onDisk(file);
    // The file is read once before the time is checked, so even a zero limit looks at it.
    // Returning the last content lets a failed comparison show what was there.
    while (disk != want && Clock::now() - start < most) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        disk = onDisk(file);
    }
    return disk;
}

// Each test gets a new fixture and so an empty folder. The folder is declared first because file
// is built from it, and it outlives the stores in the test body, whose destructors may still
// write.
struct PrefStoreTest : ::testing::Test {
    TempFolder folder;
    std::filesystem::path file = folder / "prefs.txt";
};

}  // namespace

TEST_F(PrefStoreTest, RecordsOutliveTheStoreThatWroteThem) {
    // "a=b" and "new\nline" contain the characters that separate key from value and record from
    // record, so they come back intact only if the format escapes them. The others cover non-ASCII
    // bytes, outer spaces and the int limits.
    const std::map<std::string, int> written = {{"theme", 3}, {"music", 0}, {"0003", 17}, {"0310", 250},
                                                {"max", INT_MAX}, {"min", INT_MIN}, {"a=b", 4}, {"new\nline", 5},
                                                {"\xC3\xBC", 6}, {" spaced ", 7}};
    {
        PrefStore store;
        store.open(file);
        for (const auto& [key, value] : written) store.setInt(key, value);
        store.setInt("0003", 18);  // the later write wins
    }  // neither endFrame nor flush: the destructor writes what is pending

    PrefStore again;
    StderrCapture err;
    again.open(file);
    auto expected = written;
    expected["0003"] = 18;
    EXPECT_EQ(again.all(), expected);
    EXPECT_EQ(again.getInt("0003", -1), 18);
    EXPECT_EQ(err.warnings(), 0);
    EXPECT_FALSE(PrefFileFormat::parse(prefs_test::readFile(file)).damaged());
}

TEST_F(PrefStoreTest, AMissingFileMeansDefaults) {
    PrefStore store;
    StderrCapture err;
    store.open(file);
    EXPECT_TRUE(store.all().empty());
    EXPECT_FALSE(store.hasKey("theme"));
    EXPECT_EQ(store.getInt("music", 1), 1);
    EXPECT_EQ(store.getInt("0003"), 0);
    store.endFrame();
    // With nothing pending, flush counts as success and does not create the file.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing was written, so nothing to store";
    EXPECT_EQ(err.warnings(), 0);
}

TEST_F(PrefStoreTest, CloseWritesPendingAndEmptiesTheStore) {
    PrefStore store;
    store.open(file);
    store.setInt("theme", 2);
    store.close();
    EXPECT_TRUE(store.all().empty());
    EXPECT_TRUE(store.path().empty());
    EXPECT_EQ(onDisk(file), (std::map<std::string, int>{{"theme", 2}}));
    store.setInt("theme", 9);  // memory only now
    // After close there is no file to write to, so flush reports failure even though the value is
    // held in memory.
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(onDisk(file).at("theme"), 2);
}

// Changes due at the end of a frame reach the disk within 100 ms of it: the first
// change at once, later ones once an interval of real time has passed since the
// last that went (the clock here is the test's own).
TEST_F(PrefStoreTest, ChangesReachTheDiskWithin100msOfTheFrameEndThatHandsThemOver) {
    // The clock reads this variable by reference, so it is declared before the store and outlives
    // it.
    double now = 50.0;
    PrefStore store;
    store.setWritePacing(engine::PrefWritePacing(2.0, [&] { return now; }));
    store.open(file);
    for (int round = 1; round <= 5; ++round) {
        store.setInt("0003", round);
        store.setInt("theme", round % 4);
        const auto handedOver = Clock::now();
        store.endFrame();
        const std::map<std::string, int> want{{"0003", round}, {"theme", round % 4}};
        // The limit runs from after endFrame returns; the waited time in the message starts just
        // before it.
        const auto disk = awaitOnDisk(file, want, std::chrono::milliseconds(100));
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - handedOver);
        ASSERT_EQ(disk, want) << "not on disk after " << waited.count() << " ms";
        // Exactly one interval: round 1 goes at 50.0 and round 2 at 52.0, so a change is due as
        // soon as the full two seconds have passed, not later.
        now += 2.0;
    }
}

// A run of changes, one a frame: the first goes at once, the rest are gathered
// and go together once two seconds have passed, then the next interval begins.
TEST_F(PrefStoreTest, ChangesWithinAnIntervalAreGatheredIntoOneHandOver) {
    double now = 0.0;
    auto disk = std::make_shared<FaultyFileOps>();
    PrefStore store;
    store.setFileOps(disk);
    store.setWritePacing(engine::PrefWritePacing(2.0, [&] { return now; }));
    store.open(file);
    store.setInt("0003", 1);
    store.endFrame();
    // The first write must be finished before the loop, or the rename count below could not tell
    // it from an early second one.
    ASSERT_EQ(awaitOnDisk(file, {{"0003", 1}}, std::chrono::seconds(2)), (std::map<std::string, int>{{"0003", 1}}));
    // Frames of a tenth of a second, each with a new best, up to just short of the interval.
    for (int best = 2; best <= 20; ++best) {
        // Nineteen steps of 0.1 bring the clock to about 1.9. By then "0003" and "theme" are both
        // 20, the latter set at 5, 10, 15 and 20.
        now += 0.1;
        store.setInt("0003", best);
        if (best % 5 == 0) store.setInt("theme", best);
        store.endFrame();
    }
    // Had any of those frames handed its change over, it would be on disk by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(onDisk(file), (std::map<std::string, int>{{"0003", 1}})) << "a change went before its interval was over";
    // Each write of the file ends in one rename, so the rename count is the number of writes.
    EXPECT_EQ(disk->calls(PrefFileOps::Op::rename), 1);
    now += 0.1;  // two seconds since the first went
    // No setInt comes before this endFrame: changes held back earlier must go out when the
    // interval ends, even if the game changes nothing more.
    store.endFrame();
    const std::map<std::string, int> gathered{{"0003", 20}, {"theme", 20}};
    EXPECT_EQ(awaitOnDisk(file, gathered, std::chrono::seconds(2)), gathered);
    EXPECT_EQ(disk->calls(PrefFileOps::Op::rename), 2) << "one write for the whole interval";
}

// The moments play stops do not wait for the interval.
TEST_F(PrefStoreTest, WriteNowFlushAndCloseHandOverAtOnceWhateverThePacing) {
    const std::vector<std::pair<const char*, std::function<void(PrefStore&)>>> ways = {
        {"writeNow", [](PrefStore& s) { s.writeNow(); }},
        {"flush", [](PrefStore& s) { EXPECT_TRUE(s.flush()); }},
        {"close", [](PrefStore& s) { s.close(); }},
    };
    for (const auto& [how, handOver] : ways) {
        SCOPED_TRACE(how);
        // All three ways share one path, so the file of the round before is removed; its store is
        // already destroyed and cannot write it again. In the first round there is nothing to
        // remove, which is no error.
        std::filesystem::remove(file);
        double now = 10.0;
        PrefStore store;
        store.setWritePacing(engine::PrefWritePacing(2.0, [&] { return now; }));
        store.open(file);
        store.setInt("0003", 1);
        store.endFrame();
        // The first change went at 10.0, so 10.5 is inside the interval, and the clock stands
        // still from here on. The value can reach the disk only through the call under test.
        now += 0.5;
        store.setInt("0003", 2);
        store.endFrame();  // within the interval: held back
        handOver(store);
        // Checked while the store still exists, since its destructor would write the pending value
        // and hide a failure.
        EXPECT_EQ(awaitOnDisk(file, {{"0003", 2}}, std::chrono::seconds(2)), (std::map<std::string, int>{{"0003", 2}}));
    }
}

TEST_F(PrefStoreTest, AFrameNeverWaitsOnTheDisk) {
    auto stuckDisk = std::make_shared<FaultyFileOps>();
    PrefStore store;
    store.setFileOps(stuckDisk);
    store.open(file);
    // The disk hangs in fsync until the frames are over: a frame that waited on
    // it would be let go only by the hold's own limit, which is noted.
    stuckDisk->hold(PrefFileOps::Op::fsync, std::chrono::seconds(10));
    for (int frame = 1; frame <= 10; ++frame) {
        store.setInt("0003", frame);
        store.endFrame();
        EXPECT_EQ(store.getInt("0003"), frame);
        if (frame == 1) {
            ASSERT_TRUE(stuckDisk->awaitHeld(std::chrono::seconds(30))) << "the first record never reached the disk";
        }
    }
    EXPECT_FALSE(stuckDisk->heldTooLong()) << "a frame waited for the disk";
    stuckDisk->release();
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(onDisk(file).at("0003"), 10);
    // The writer keeps only the newest records, however many frames handed some over meanwhile.
    EXPECT_LE(stuckDisk->calls(PrefFileOps::Op::fsync), 3);
}

TEST_F(PrefStoreTest, EveryWriteIsRecordedInTheEventLog) {
    std::vector<nlohmann::json> lines;
    // The sink is shared by the whole program and refers to the local vector, so it must be
    // cleared before this test returns.
    engine::EventLog::setSink([&](const nlohmann::json& line) { lines.push_back(line); });
    PrefStore store;
    store.setInt("0003", 8);
    // The same value again still gives a line: the log records calls, not changes. No file is
    // open, so logging does not depend on one.
    store.setInt("0003", 8);
    engine::EventLog::setSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "record");
    EXPECT_EQ(lines[0]["key"], "0003");
    EXPECT_EQ(lines[0]["value"], 8);
}

TEST_F(PrefStoreTest, ARemovalIsRecordedInTheEventLogAndReadsGiveTheDefaultAgain) {
    std::vector<nlohmann::json> lines;
    engine::EventLog::setSink([&](const nlohmann::json& line) { lines.push_back(line); });
    PrefStore store;
    store.setInt("0003", 8);
    store.remove("0003");
    engine::EventLog::setSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "record");
    EXPECT_EQ(lines[1]["key"], "0003");
    EXPECT_EQ(lines[1]["removed"], true);
    EXPECT_EQ(store.getInt("0003", 5), 5);
    EXPECT_TRUE(store.all().empty());
}

TEST_F(PrefStoreTest, KeysTheFileCannotHoldLiveInMemoryWithOneWarning) {
    // One character over the limit, the shortest key that is too long.
    const std::string tooLong(PrefFileFormat::maxKeyLength + 1, 'k');
    PrefStore store;
    store.open(file);
    StderrCapture err;
    store.setInt("", 1);
    store.setInt(tooLong, 2);
    store.setInt(tooLong, 3);
    store.setInt("theme", 1);
    // Keys that stay in memory do not make the flush fail; the records that the file can hold are
    // written as usual.
    EXPECT_TRUE(store.flush());
    const std::string printed = err.text();
    // Three calls with two different unfit keys share a single line, so a game that sets such a
    // key every frame does not flood stderr.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_EQ(store.getInt(""), 1);
    EXPECT_EQ(store.getInt(tooLong), 3);
    EXPECT_EQ(onDisk(file), (std::map<std::string, int>{{"theme", 1}}));
}

TEST_F(PrefStoreTest, AFolderThatCannotBeWrittenKeepsTheRecordsInMemory) {
    // A file where the folder should be stops root as well as anyone.
    prefs_test::writeFile(folder / "not-a-folder", "x");
    const std::filesystem::path blocked = folder / "not-a-folder" / "prefs.txt";
    PrefStore store;
    StderrCapture err;
    store.open(blocked);
    // Twenty frames and two flushes meet the same failure, yet the count below allows one printed
    // line for all of them.
    for (int frame = 1; frame <= 20; ++frame) {
        store.setInt("0003", frame);
        store.endFrame();
    }
    EXPECT_FALSE(store.flush());
    store.setInt("0003", 21);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getInt("0003"), 21);
    const std::string printed = err.text();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find(blocked.string()), std::string::npos);
    EXPECT_NE(printed.find("Not a directory"), std::string::npos);
}

TEST_F(PrefStoreTest, AReadOnlyFolderIsWrittenOnceItIsWritableAgain) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root; the fault tests cover EROFS and EACCES";
    {
        // The file has to exist before the folder is locked, so that there is an old value that
        // must survive the failed writes.
        PrefStore first;
        first.open(file);
        first.setInt("0003", 5);
    }
    ::chmod(folder.path().c_str(), 0500);
    PrefStore store;
    StderrCapture err;
    // Mode 0500 still lets the file be read, but no new file can be created beside it or renamed
    // over it.
    store.open(file);
    store.setInt("0003", 6);
    store.endFrame();
    EXPECT_FALSE(store.flush());
    store.setInt("0003", 7);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(onDisk(file).at("0003"), 5);
    ::chmod(folder.path().c_str(), 0700);
    // No setInt comes in between: the value 7 stayed pending through the failed flushes and is
    // written once the folder allows it.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(onDisk(file).at("0003"), 7);
    EXPECT_EQ(err.warnings(), 1);
}
