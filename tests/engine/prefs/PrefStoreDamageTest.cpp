/*
 * Damages preference files in temporary folders, opens them with a PrefStore, and checks what was
 * loaded, what went to stderr and which files are left. One helper lets a store write a fixed set
 * of records and returns the bytes; a second derives damaged variants from them. Contents are
 * judged through PrefFileFormat::parse, so the store is measured against the parser. Tests that
 * need a disk error hand the store a FaultyFileOps before open, because open itself already makes
 * the copy and writes the mended file. Clearing the fault then lets the next flush finish what was
 * left undone.
 */
#include "PrefTestSupport.h"

#include "engine/prefs/AtomicFile.h"
#include "support/engine/FaultyFileOps.h"
#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <random>

using engine::FaultyFileOps;
using engine::PrefFileFormat;
using engine::PrefFileOps;
using engine::PrefStore;
using prefs_test::readFile;
using prefs_test::StderrCapture;
using prefs_test::TempFolder;
using prefs_test::writeFile;

namespace {

// INT_MAX and INT_MIN are the ends of the value range, so a cut that shortens one of their numbers
// would show up as a changed value.
const std::map<std::string, int> records = {{"theme", 2},   {"music", 0},  {"0000", 14}, {"0003", 7},
                                            {"0010", 1200}, {"0110", 93},  {"0310", 41}, {"max", INT_MAX},
                                            {"min", INT_MIN}};

// The file a store really writes for the records above.
std::string realFile() {
    TempFolder folder;
    {
        // The inner scope ends the store before the file is read. Neither endFrame nor flush is
        // called, so it is the destructor that puts the records on disk.
        PrefStore store;
        store.open(folder / "prefs.txt");
        for (const auto& [key, value] : records) store.setInt(key, value);
    }
    return readFile(folder / "prefs.txt");
}

struct DamagedFile {
    std::string name;
    std::string bytes;
    // When true, each loaded key must be in records with its original value. When false, only
    // agreement with the parser is asked for.
    bool onlyOriginalValues;  // a cut cannot invent records; flipped or random bytes can
};

std::vector<DamagedFile> damagedFiles() {
    const std::string real = realFile();
    std::vector<DamagedFile> cases;
    // Runs from the empty file (cut 0) to the file that lacks just its last byte. The whole file
    // is left out, since it is not damaged and would give no warning.
    for (std::size_t cut = 0; cut < real.size(); ++cut)
        cases.push_back({"cut at byte " + std::to_string(cut), real.substr(0, cut), true});
    // 11 shares no factor with 8, so the flips move through all bit positions within a byte: bit 0
    // is byte 0 bit 0, bit 11 is byte 1 bit 3, bit 22 is byte 2 bit 6.
    for (std::size_t bit = 0; bit < real.size() * 8; bit += 11) {
        std::string flipped = real;
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        cases.push_back({"bit " + std::to_string(bit) + " flipped", flipped, false});
    }
    // The fixed seed gives the same bytes on each run, so a failing case can be repeated by its
    // name. Lengths run from 1 to 300; the empty file is already covered by the cuts.
    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i) {
        std::string bytes(1 + random() % 300, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        cases.push_back({"random bytes " + std::to_string(i), bytes, false});
    }
    const std::string body = std::string(PrefFileFormat::header) +
                             "\nmax=2147483647\nmin=-2147483648\nover=2147483648\nunder=-2147483649\n";
    // Marked true although it is no cut: max and min fit an int exactly, while over and under lie
    // one past each end. If either were loaded, clamped or wrapped, its key would not be found in
    // records.
    cases.push_back({"values beyond 32 bits", body + "end 4 00000000\n", true});
    std::string huge = real;
    // The filler records go on past three times the size limit, so the store meets far more bytes
    // than it may read.
    for (int i = 0; huge.size() < 3 * PrefFileFormat::maxFileSize; ++i) huge += "k" + std::to_string(i) + "=1\n";
    cases.push_back({"huge file", huge, false});
    return cases;
}

}  // namespace

TEST(PrefStoreDamage, ADamagedFileKeepsItsGoodRecordsIsKeptAsideAndWarnsOnce) {
    int loadedSome = 0;
    for (const DamagedFile& c : damagedFiles()) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto file = folder / "prefs.txt";
        writeFile(file, c.bytes);
        // The store is expected to load what the parser finds in the first maxFileSize bytes. For
        // the huge file this drops the tail; a shorter file is parsed whole.
        const auto expected = PrefFileFormat::parse(std::string_view(c.bytes).substr(
            0, std::min(c.bytes.size(), PrefFileFormat::maxFileSize)));

        // Declared outside the block so that it outlives the first store and can be compared with
        // what the next run loads.
        std::map<std::string, int> loaded;
        {
            PrefStore store;
            StderrCapture err;
            store.open(file);
            loaded = store.all();
            const std::string printed = err.text();
            // One newline means one warning of one line, however many records are bad.
            ASSERT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
            EXPECT_NE(printed.find(file.string() + " "), std::string::npos) << printed;
            EXPECT_NE(printed.find("line "), std::string::npos) << printed;
            EXPECT_EQ(store.getInt("theme", -1), loaded.count("theme") ? loaded.at("theme") : -1);
        }
        // Nothing well formed is dropped, and a cut never changes a value.
        EXPECT_EQ(loaded, expected.entries);
        // records.at throws for a key that was never written, so an invented key fails the test
        // just as a changed value does.
        if (c.onlyOriginalValues) {
            for (const auto& [key, value] : loaded) EXPECT_EQ(value, records.at(key)) << key;
        }
        // Counts the cases that gave at least one record. Without the check after the loop, a
        // parser that found nothing would pass, since two empty maps are equal.
        loadedSome += loaded.empty() ? 0 : 1;

        // The copy must match byte for byte, including the parts that could not be read and, for
        // the huge file, the part beyond the size limit.
        EXPECT_EQ(readFile(folder / "prefs.txt.damaged-1"), c.bytes);
        // The good records were written back: the next run reads a clean file and says nothing.
        EXPECT_FALSE(PrefFileFormat::parse(readFile(file)).damaged());
        PrefStore next;
        StderrCapture quiet;
        next.open(file);
        EXPECT_EQ(next.all(), loaded);
        EXPECT_EQ(quiet.warnings(), 0);
        EXPECT_FALSE(std::filesystem::exists(folder / "prefs.txt.damaged-2"));
    }
    EXPECT_GT(loadedSome, 100);
}

TEST(PrefStoreDamage, AnOlderDamagedCopyIsNeverOverwritten) {
    TempFolder folder;
    const auto file = folder / "prefs.txt";
    writeFile(folder / "prefs.txt.damaged-1", "older");
    // Number 1 is taken, so this damage has to go to number 2.
    writeFile(file, "newer damage");
    PrefStore store;
    StderrCapture err;
    store.open(file);
    EXPECT_EQ(readFile(folder / "prefs.txt.damaged-1"), "older");
    EXPECT_EQ(readFile(folder / "prefs.txt.damaged-2"), "newer damage");
    EXPECT_NE(err.text().find("prefs.txt.damaged-2"), std::string::npos);
}

TEST(PrefStoreDamage, ADamagedFileIsNotReplacedBeforeACopyIsKept) {
    TempFolder folder;
    const auto file = folder / "prefs.txt";
    const std::string damaged = realFile().substr(0, 40);
    writeFile(file, damaged);
    auto disk = std::make_shared<FaultyFileOps>();
    // Each link call fails from the first one on, until clear(). EIO is not answered by copying
    // the bytes instead, as EMLINK is in the hard link test below, so no copy can be made.
    disk->fail(PrefFileOps::Op::link, 1, EIO, INT_MAX);
    PrefStore store;
    store.setFileOps(disk);
    StderrCapture err;
    store.open(file);
    store.setInt("0003", 9);
    store.endFrame();
    // With no copy kept, the write is refused: the damaged bytes stay on disk and the new value
    // lives in memory.
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(readFile(file), damaged);
    EXPECT_EQ(store.getInt("0003"), 9);

    disk->clear();
    // No setInt comes in between: the flush retries what is owed, first the copy, then the new
    // file.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(readFile(folder / "prefs.txt.damaged-1"), damaged);
    EXPECT_EQ(PrefFileFormat::parse(readFile(file)).entries.at("0003"), 9);
    const std::string printed = err.text();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 3)
        << "one for the damaged file, one for the failed write, one naming the copy once it is made:\n"
        << printed;
    EXPECT_NE(printed.find("kept as " + (folder / "prefs.txt.damaged-1").string()), std::string::npos) << printed;
}

TEST(PrefStoreDamage, TheFileIsMendedBeforeOpenReturns) {
    TempFolder folder;
    const auto file = folder / "prefs.txt";
    const std::string damaged = realFile().substr(0, 60);
    writeFile(file, damaged);
    // Stays alive to the end of the test, so the mended file read below cannot be the work of its
    // destructor.
    PrefStore first;
    {
        StderrCapture err;
        first.open(file);
    }
    // No frame has ended and nothing was flushed: a game killed now leaves a mended file.
    EXPECT_FALSE(PrefFileFormat::parse(readFile(file)).damaged());
    EXPECT_EQ(PrefFileFormat::parse(readFile(file)).entries, first.all());
    EXPECT_EQ(readFile(folder / "prefs.txt.damaged-1"), damaged);

    PrefStore second;
    StderrCapture quiet;
    second.open(file);
    EXPECT_EQ(quiet.warnings(), 0);
    EXPECT_EQ(second.all(), first.all());
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.txt.damaged-2"));
}

TEST(PrefStoreDamage, OnlyTheFiveNewestDamagedCopiesAreKept) {
    TempFolder folder;
    const auto file = folder / "prefs.txt";
    for (int run = 1; run <= 8; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // The text differs in each run, so the check at the end can tell which run a copy came
        // from.
        writeFile(file, "damage of run " + std::to_string(run));
        PrefStore store;
        StderrCapture err;
        store.open(file);
        const std::string printed = err.text();
        // Numbers go on from the highest copy and do not fill gaps: after run 6 the copies are 2
        // to 6, and run 7 takes 7 although 1 is free.
        EXPECT_NE(printed.find("kept as " + file.string() + ".damaged-" + std::to_string(run) + " (the 5 newest"),
                  std::string::npos)
            << printed;
    }
    const auto copies = prefs_test::namesIn(folder.path(), [](const std::string& name) {
        return name.find(".damaged-") != std::string::npos;
    });
    EXPECT_EQ(copies, (std::vector<std::string>{"prefs.txt.damaged-4", "prefs.txt.damaged-5", "prefs.txt.damaged-6",
                                                "prefs.txt.damaged-7", "prefs.txt.damaged-8"}));
    for (int run = 4; run <= 8; ++run)
        EXPECT_EQ(readFile(folder / ("prefs.txt.damaged-" + std::to_string(run))), "damage of run " + std::to_string(run));
}

TEST(PrefStoreDamage, AFileGoneBeforeItCouldBeKeptLeavesNothingToKeepAndWritingGoesOn) {
    TempFolder folder;
    const auto file = folder / "prefs.txt";
    writeFile(file, realFile().substr(0, 40));
    auto disk = std::make_shared<FaultyFileOps>();
    disk->fail(PrefFileOps::Op::link, 1, EIO, INT_MAX);
    PrefStore store;
    store.setFileOps(disk);
    StderrCapture err;
    store.open(file);
    // The fault is never cleared in this test, so the flush below can succeed only if the store
    // sees that there is nothing left to keep.
    std::filesystem::remove(file);  // the player moved the damaged file away
    store.setInt("0003", 9);
    EXPECT_TRUE(store.flush()) << "the keep-aside that never worked must not stop every later write";
    EXPECT_EQ(PrefFileFormat::parse(readFile(file)).entries.at("0003"), 9);
    // By now the file is the store's own. A second write shows that the failed copy is no longer
    // owed, since trying it again would still fail.
    store.setInt("0003", 10);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(PrefFileFormat::parse(readFile(file)).entries.at("0003"), 10);

    // And the same one level down: a file that is not there leaves nothing to keep.
    std::filesystem::path kept = "unchanged";
    // kept starts out non-empty, so finding it empty proves that the call cleared it and did not
    // just leave it alone.
    EXPECT_FALSE(engine::AtomicFile::keepAside(*PrefFileOps::posix(), folder / "absent.txt", &kept));
    EXPECT_TRUE(kept.empty());
}

TEST(PrefStoreDamage, TheGamesKeysAreReadFromAFileWithTooManyRecords) {
    TempFolder folder;
    const auto file = folder / "prefs.txt";
    // Written by hand, past the writer's cap; "theme" sorts after every foreign key.
    std::string text = std::string(PrefFileFormat::header) + "\n";
    for (std::size_t i = 0; i < PrefFileFormat::maxRecords + 100; ++i) text += "k" + std::to_string(10000 + i) + "=1\n";
    // Record number maxRecords + 101, so a reader that stopped at maxRecords would never reach it.
    text += "theme=3\n";
    text += "end " + std::to_string(PrefFileFormat::maxRecords + 101) + " 00000000\n";
    writeFile(file, text);
    PrefStore store;
    // Set before open, since open already decides which records are loaded and written back.
    store.setKeyRules(prefs_test::gameRules());
    StderrCapture err;
    store.open(file);
    EXPECT_EQ(store.getInt("theme", -1), 3);
    EXPECT_EQ(readFile(folder / "prefs.txt.damaged-1"), text);
    const auto now = PrefFileFormat::parse(readFile(file));
    EXPECT_FALSE(now.damaged());
    EXPECT_EQ(now.entries.at("theme"), 3);
    // The rewritten file obeys the cap, so foreign records were dropped from it; the copy checked
    // above still holds them all.
    EXPECT_LE(now.entries.size(), PrefFileFormat::maxRecords);
    EXPECT_EQ(err.warnings(), 1);
}

TEST(PrefStoreDamage, WhereHardLinksAreRefusedACopyIsKeptUnderAFreeName) {
    // The browser's file system, and some others, refuse link(): the copy is made by reading and writing.
    TempFolder folder;
    TempFolder elsewhere;
    const auto file = folder / "prefs.txt";
    const std::string damaged = realFile().substr(0, 50);
    writeFile(file, damaged);
    writeFile(elsewhere / "victim", "not records");
    // The first free-looking name is a symlink to a file in another folder. Writing through it
    // would overwrite that file, so the copy has to move on to number 2.
    std::filesystem::create_symlink(elsewhere / "victim", folder / "prefs.txt.damaged-1");
    auto disk = std::make_shared<FaultyFileOps>();
    disk->fail(PrefFileOps::Op::link, 1, EMLINK, INT_MAX);
    PrefStore store;
    store.setFileOps(disk);
    StderrCapture err;
    store.open(file);
    EXPECT_NE(err.text().find("kept as " + (folder / "prefs.txt.damaged-2").string()), std::string::npos);
    const auto copy = folder / "prefs.txt.damaged-2";
    // symlink_status does not follow links, so a symlink under this name would fail here. The link
    // count of 1 then shows a file of its own, not a second name for prefs.txt.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(copy)));
    EXPECT_EQ(std::filesystem::hard_link_count(copy), 1u);
    EXPECT_EQ(readFile(copy), damaged);
    EXPECT_EQ(readFile(elsewhere / "victim"), "not records") << "the copy never goes through a planted link";
    EXPECT_FALSE(PrefFileFormat::parse(readFile(file)).damaged());
}

// A mend that cannot finish (a full disk, an immutable file) is tried again and again:
// the damaged file is kept once, and the older, different copies stay.
TEST(PrefStoreDamage, EachDistinctDamageIsKeptOnceHoweverOftenTheMendIsTried) {
    TempFolder folder;
    const auto file = folder / "prefs.txt";
    for (int k = 1; k <= 5; ++k) writeFile(folder / ("prefs.txt.damaged-" + std::to_string(k)), "old damage " + std::to_string(k));
    writeFile(file, "damage now");
    auto disk = std::make_shared<FaultyFileOps>();
    // Linking still works and only the rename fails, so the copy is made but the damaged file is
    // never replaced, and each flush meets the same damage again.
    disk->fail(PrefFileOps::Op::rename, 1, ENOSPC, INT_MAX);
    PrefStore store;
    store.setFileOps(disk);
    StderrCapture err;
    store.open(file);
    // If open and these four flushes each made a copy, numbers 6 to 10 would exist and the limit
    // of five would have pushed out all the old damage.
    for (int retry = 0; retry < 4; ++retry) {
        store.setInt("0003", retry);
        EXPECT_FALSE(store.flush());
    }
    const auto copies = [&] {
        return prefs_test::namesIn(folder.path(), [](const std::string& name) { return name.find(".damaged-") != std::string::npos; });
    };
    // Only number 1 made way, for the single new copy, number 6.
    const std::vector<std::string> kept = {"prefs.txt.damaged-2", "prefs.txt.damaged-3", "prefs.txt.damaged-4",
                                           "prefs.txt.damaged-5", "prefs.txt.damaged-6"};
    EXPECT_EQ(copies(), kept);
    EXPECT_EQ(readFile(folder / "prefs.txt.damaged-6"), "damage now");
    for (int k = 2; k <= 5; ++k)
        EXPECT_EQ(readFile(folder / ("prefs.txt.damaged-" + std::to_string(k))), "old damage " + std::to_string(k));

    disk->clear();
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(copies(), kept);
    // 3 is the value set by the last of the four retries; it waited in memory until the rename
    // worked.
    EXPECT_EQ(PrefFileFormat::parse(readFile(file)).entries.at("0003"), 3);
}

TEST(PrefStoreDamage, ACopyNumberedAtTheTopOfTheRangeDoesNotWrapTheCount) {
    TempFolder folder;
    const auto file = folder / "prefs.txt";
    // The number is 2^64 - 1, the largest a 64-bit unsigned count can hold. Adding one would wrap
    // to 0, so the next copy must take a free number instead, here 1.
    const std::string top = "prefs.txt.damaged-18446744073709551615";
    writeFile(folder / top, "planted");
    writeFile(file, "damaged");
    PrefStore store;
    StderrCapture err;
    store.open(file);
    EXPECT_EQ(readFile(folder / top), "planted");
    EXPECT_EQ(readFile(folder / "prefs.txt.damaged-1"), "damaged");
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.txt.damaged-0"));
    EXPECT_NE(err.text().find("kept as " + (folder / "prefs.txt.damaged-1").string()), std::string::npos) << err.text();
    EXPECT_FALSE(PrefFileFormat::parse(readFile(file)).damaged());
}
