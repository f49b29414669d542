#include "PrefTestSupport.h"

#include "engine/prefs/FaultyFileOps.h"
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

const std::map<std::string, int> records = {{"theme", 2},   {"music", 0},  {"0000", 14}, {"0003", 7},
                                            {"0010", 1200}, {"0110", 93},  {"0310", 41}, {"max", INT_MAX},
                                            {"min", INT_MIN}};

// The file a store really writes for the records above.
std::string realFile() {
    TempFolder folder;
    {
        PrefStore store;
        store.open(folder / "prefs.txt");
        for (const auto& [key, value] : records) store.setInt(key, value);
    }
    return readFile(folder / "prefs.txt");
}

struct DamagedFile {
    std::string name;
    std::string bytes;
    bool onlyOriginalValues;  // a cut cannot invent records; flipped or random bytes can
};

std::vector<DamagedFile> damagedFiles() {
    const std::string real = realFile();
    std::vector<DamagedFile> cases;
    for (std::size_t cut = 0; cut < real.size(); ++cut)
        cases.push_back({"cut at byte " + std::to_string(cut), real.substr(0, cut), true});
    for (std::size_t bit = 0; bit < real.size() * 8; bit += 11) {
        std::string flipped = real;
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        cases.push_back({"bit " + std::to_string(bit) + " flipped", flipped, false});
    }
    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i) {
        std::string bytes(1 + random() % 300, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        cases.push_back({"random bytes " + std::to_string(i), bytes, false});
    }
    const std::string body = std::string(PrefFileFormat::header) +
                             "\nmax=2147483647\nmin=-2147483648\nover=2147483648\nunder=-2147483649\n";
    cases.push_back({"values beyond 32 bits", body + "end 4 00000000\n", true});
    std::string huge = real;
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
        const auto expected = PrefFileFormat::parse(std::string_view(c.bytes).substr(
            0, std::min(c.bytes.size(), PrefFileFormat::maxFileSize)));

        std::map<std::string, int> loaded;
        {
            PrefStore store;
            StderrCapture err;
            store.open(file);
            loaded = store.all();
            const std::string printed = err.text();
            ASSERT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
            EXPECT_NE(printed.find(file.string() + " "), std::string::npos) << printed;
            EXPECT_NE(printed.find("line "), std::string::npos) << printed;
            EXPECT_EQ(store.getInt("theme", -1), loaded.count("theme") ? loaded.at("theme") : -1);
        }
        // Nothing well formed is dropped, and a cut never changes a value.
        EXPECT_EQ(loaded, expected.entries);
        if (c.onlyOriginalValues) {
            for (const auto& [key, value] : loaded) EXPECT_EQ(value, records.at(key)) << key;
        }
        loadedSome += loaded.empty() ? 0 : 1;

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
    disk->fail(PrefFileOps::Op::link, 1, EIO, INT_MAX);
    PrefStore store;
    store.setFileOps(disk);
    StderrCapture err;
    store.open(file);
    store.setInt("0003", 9);
    store.endFrame();
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(readFile(file), damaged);
    EXPECT_EQ(store.getInt("0003"), 9);

    disk->clear();
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(readFile(folder / "prefs.txt.damaged-1"), damaged);
    EXPECT_EQ(PrefFileFormat::parse(readFile(file)).entries.at("0003"), 9);
    const std::string printed = err.text();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 3)
        << "one for the damaged file, one for the failed write, one naming the copy once it is made:\n"
        << printed;
    EXPECT_NE(printed.find("kept as " + (folder / "prefs.txt.damaged-1").string()), std::string::npos) << printed;
}
