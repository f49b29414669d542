// Changes kept aside beside a record file by a player that went away before its
// write: folded in later by the key rules, then removed.
#include "PrefTestSupport.h"

#include "engine/prefs/PrefFile.h"
#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/PrefJournal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using engine::PrefFile;
using engine::PrefFileFormat;
using engine::PrefJournal;
using prefs_test::readFile;
using prefs_test::TempFolder;
using Records = std::map<std::string, int>;

namespace {

// Members are built in the order they are declared: file needs folder, and records needs file.
// Nothing creates the record file itself, so a test that wants one writes it first, and one that
// doesn't starts with none.
struct PrefJournalTest : ::testing::Test {
    TempFolder folder;
    std::filesystem::path file = folder / "records.txt";
    PrefFile records{file, nullptr, prefs_test::gameRules()};

    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next call reads it. Earlier content is replaced.
    void write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // The tag ends the file's name, so "a1" gives records.txt.unsaved-a1 and different tags let
    // several kept files lie beside one record file.
    void keepAside(const std::string& tag, const Records& changes) {
        write(PrefJournal::pathFor(file, tag), PrefJournal::text(engine::PrefChanges(changes.begin(), changes.end())));
    }
    Records onDisk() const { return PrefFileFormat::parse(readFile(file)).entries; }
    // The folder's files but the writers' lock (which only some platforms make).
    std::vector<std::string> names() const {
        return prefs_test::namesIn(folder.path(), [](const std::string& name) { return name != "records.txt.lock"; });
    }
};

}  // namespace

TEST_F(PrefJournalTest, KeptChangesGoInByTheKeyRulesAndTheirFilesGo) {
    write(file, PrefFileFormat::write({{"0003", 40}, {"0004", 5}, {"theme", 1}, {"music", 1}}));
    keepAside("a1", {{"0003", 25}, {"0004", 9}, {"theme", 2}});  // a lower best, a higher one, a setting
    // music goes from 1 to 0: a setting takes the kept value even when it is lower, unlike a best.
    // 0100 is not in the record file yet and is simply added.
    keepAside("b2", {{"music", 0}, {"0100", 7}});
    // Files that only look alike are not the records' kept changes.
    write(folder / "records.txt.unsaved", "huedrop-prefs 1\n");
    // Belongs to another record file. Its 99 would beat the 40 kept for 0003, so the check on 0003
    // below also shows that it was not read.
    write(folder / "other.txt.unsaved-c3", PrefJournal::text({{"0003", 99}}));
    write(folder / "records.txt.damaged-1", "junk");

    const PrefJournal::Folded folded = PrefJournal::fold(records);
    EXPECT_TRUE(folded.found);
    EXPECT_FALSE(folded.failed);
    EXPECT_TRUE(folded.notes.empty());
    EXPECT_EQ(onDisk(), (Records{{"0003", 40}, {"0004", 9}, {"0100", 7}, {"theme", 2}, {"music", 0}}));
    EXPECT_EQ(names(), (std::vector<std::string>{"other.txt.unsaved-c3", "records.txt", "records.txt.damaged-1",
                                                 "records.txt.unsaved"}));
}

// Kept tallies are amounts to add: 10 + 3 + 4 = 17. Adding is not repeatable as taking the greater
// best is, so a kept file that outlived its commit would be counted twice.
TEST_F(PrefJournalTest, AKeptTallyIsAddedOnceAndAnOlderGamesWholeTallyGivesOnlyWhatTheFileLacks) {
    write(file, PrefFileFormat::write({{"plays", 10}}));
    keepAside("a1", {{"plays", 3}});  // three plays not written
    keepAside("b2", {{"plays", 4}});
    EXPECT_TRUE(PrefJournal::fold(records).found);
    EXPECT_EQ(onDisk(), (Records{{"plays", 17}}));
    EXPECT_FALSE(PrefJournal::fold(records).found) << "the kept files went with their commit";
    EXPECT_EQ(onDisk(), (Records{{"plays", 17}})) << "and a second fold adds nothing";

    // A file kept by a build that kept whole tallies (it lacks the mark of amounts).
    struct Case {
        int kept, expected;
    };
    // A whole tally counts only where it exceeds the file's 17: 12 leaves 17, 20 gives 20, and 17
    // changes nothing. Added as amounts, they would give 29, 37 and 34.
    for (const Case c : {Case{12, 17}, Case{20, 20}, Case{17, 17}}) {
        write(PrefJournal::pathFor(file, "old"), "huedrop-prefs 1\nplays=" + std::to_string(c.kept) + "\n");
        PrefJournal::fold(records);
        EXPECT_EQ(onDisk(), (Records{{"plays", c.expected}})) << "kept " << c.kept;
        // Puts 17 back so that the 20 of one case does not carry over into the next.
        write(file, PrefFileFormat::write({{"plays", 17}}));
    }
}

TEST_F(PrefJournalTest, AKeptRemovalTakesTheKeyOutWhateverTheFileHolds) {
    write(file, PrefFileFormat::write({{"0003", 40}, {"0004", 5}, {"theme", 1}}));
    // An empty value stands for a removal. It bypasses the rule that a best only gives way to a
    // greater one, so 0003 goes despite its 40. A removal and a new value can share one kept file,
    // and theme, which it doesn't name, stays.
    write(PrefJournal::pathFor(file, "a1"), PrefJournal::text({{"0003", std::nullopt}, {"0004", std::nullopt}, {"0100", 2}}));

    const PrefJournal::Folded folded = PrefJournal::fold(records);
    EXPECT_FALSE(folded.failed);
    EXPECT_TRUE(folded.notes.empty());
    EXPECT_EQ(onDisk(), (Records{{"0100", 2}, {"theme", 1}})) << "the removed bests are gone, greater or not";
    EXPECT_TRUE(PrefJournal::find(file).empty());
}

TEST_F(PrefJournalTest, NothingKeptAsideLeavesTheFileAlone) {
    const PrefJournal::Folded folded = PrefJournal::fold(records);
    EXPECT_FALSE(folded.found);
    // Folding with nothing kept must not create an empty record file.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(PrefJournal::find(file).empty());
}

TEST_F(PrefJournalTest, ADamagedKeptFileGivesItsGoodRecordsAndGoesWithANote) {
    std::string text = PrefJournal::text({{"0003", 12}, {"0004", 8}});
    // The bad line goes in between the two good ones, so 0004 is only found if reading carries on
    // past the damage.
    text.insert(text.find("0004"), "0005=x\n");  // a bad line, and the count and checksum no longer match
    write(PrefJournal::pathFor(file, "a1"), text);

    const PrefJournal::Folded folded = PrefJournal::fold(records);
    // Damage is reported as a note, not as a failure: what could be read was committed, so the
    // kept file can go.
    EXPECT_FALSE(folded.failed);
    ASSERT_EQ(folded.notes.size(), 1u);
    EXPECT_NE(folded.notes[0].find("records.txt.unsaved-a1"), std::string::npos) << folded.notes[0];
    EXPECT_NE(folded.notes[0].find("damaged"), std::string::npos) << folded.notes[0];
    EXPECT_EQ(onDisk(), (Records{{"0003", 12}, {"0004", 8}}));
    EXPECT_TRUE(PrefJournal::find(file).empty());
}

TEST_F(PrefJournalTest, AFailedCommitKeepsTheKeptChangesForTheNextTry) {
    write(file, PrefFileFormat::write({{"0003", 1}}));
    ::chmod(file.c_str(), 0444);  // the player made the records read-only
    keepAside("a1", {{"0003", 30}});

    const PrefJournal::Folded folded = PrefJournal::fold(records);
    EXPECT_TRUE(folded.failed);
    ASSERT_FALSE(folded.notes.empty());
    EXPECT_NE(folded.notes.back().find("stay there"), std::string::npos) << folded.notes.back();
    EXPECT_EQ(onDisk(), (Records{{"0003", 1}}));
    // A kept file is removed only after its changes are committed; until then it is the only place
    // that holds the 30.
    ASSERT_EQ(PrefJournal::find(file).size(), 1u);

    ::chmod(file.c_str(), 0644);
    // The same PrefFile is used again, so the earlier refusal must not stick to it once the file
    // can be written.
    EXPECT_FALSE(PrefJournal::fold(records).failed);
    EXPECT_EQ(onDisk(), (Records{{"0003", 30}}));
    EXPECT_TRUE(PrefJournal::find(file).empty());
}

TEST_F(PrefJournalTest, SomethingElseUnderTheNameIsLeftAsItIsWithANote) {
    // A folder takes the name a kept file would have. It must not stop b2 from being folded in,
    // nor count as a failed commit.
    std::filesystem::create_directory(PrefJournal::pathFor(file, "a1"));
    keepAside("b2", {{"0003", 4}});

    const PrefJournal::Folded folded = PrefJournal::fold(records);
    EXPECT_FALSE(folded.failed);
    ASSERT_EQ(folded.notes.size(), 1u);
    EXPECT_NE(folded.notes[0].find("cannot be read"), std::string::npos) << folded.notes[0];
    EXPECT_EQ(onDisk(), (Records{{"0003", 4}}));
    EXPECT_TRUE(std::filesystem::is_directory(PrefJournal::pathFor(file, "a1")));
    // The one name still found is the folder a1; b2 was removed after its commit.
    EXPECT_EQ(PrefJournal::find(file).size(), 1u);
}
