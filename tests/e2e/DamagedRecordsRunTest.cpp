// The real binary opened on a record file that holds damaged and out-of-range
// records, played through the menu, a level and the results: it runs to the
// end, sets the damaged file aside and keeps every record it could read.
#include "e2e/BinaryRun.h"
#include "engine/prefs/PrefFileFormat.h"
#include "shell/LevelCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>

namespace huedrop::e2e {
namespace {

using engine::PrefFileFormat;

struct DamagedFile {
    const char* name;
    int theme;
    int music;
    int score;               // stored for every level
    std::string badLine;     // one line the reader cannot take
};

std::map<std::string, int> recordsOf(const DamagedFile& c) {
    std::map<std::string, int> records{{"theme", c.theme}, {"music", c.music}};
    const LevelTable& table = LevelCatalogue::table();
    for (int g = 0; g < int(table.size()); ++g)
        for (int j = 0; j < int(table[std::size_t(g)].size()); ++j) records[LevelCatalogue::levelId(g, j)] = c.score;
    return records;
}

// A well-formed file with the bad line slipped in before its end line.
std::string damagedText(const DamagedFile& c) {
    std::string text = PrefFileFormat::write(recordsOf(c));
    const std::size_t end = text.rfind("end ");
    return text.insert(end, c.badLine + "\n");
}

class DamagedRecordsRun : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedRecordsRun, MenuLevelAndResultsRunAndEveryReadableRecordIsKept) {
    const DamagedFile& c = GetParam();
    BinaryRun b;
    const std::string original = damagedText(c);
    b.write("p.txt", original);
    ASSERT_TRUE(PrefFileFormat::parse(original).damaged());
    // The first level of the panel the menu opens on; the bot plays it; the back key leaves the results.
    const bool themeHasPanel = c.theme >= 0 && c.theme < 4;
    const int panel = themeHasPanel ? c.theme : 0;
    const std::string level = LevelCatalogue::levelId(panel, 0);
    const std::string script = b.write("s.txt", "1.5 click Theme " + std::to_string(panel + 1) + "/Level 1\n12 back\n");
    auto r = b.run({"--headless", "--seed", "3", "--script", script, "--bot", "--prefs", "p.txt", "--events", "e.jsonl", "--seconds",
                    "15"});
    ASSERT_EQ(r.status, 0) << r.err;

    const auto events = b.events("e.jsonl");
    std::vector<std::string> scenes;
    for (const auto& e : ofKind(events, "scene")) scenes.push_back(e["name"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Main", "Game", "GameOver", "Main"}));
    const auto over = ofKind(events, "gameover");
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(ofKind(events, "spawn").at(0)["frame"], ofKind(events, "scene").at(1)["frame"]) << "level " << level;
    EXPECT_EQ(over[0]["reason"], "countdown");
    const int score = over[0]["score"];

    // One warning names the file and the damage; a theme with no panel is reported too.
    EXPECT_NE(r.err.find("p.txt"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("kept as"), std::string::npos) << r.err;
    if (!themeHasPanel) {
        EXPECT_NE(r.err.find("stored theme " + std::to_string(c.theme)), std::string::npos) << r.err;
    }

    // The damaged file is set aside byte for byte.
    const auto files = b.files();
    const auto aside = std::find_if(files.begin(), files.end(), [](const std::string& f) { return f.rfind("p.txt.damaged", 0) == 0; });
    ASSERT_NE(aside, files.end()) << ::testing::PrintToString(files);
    EXPECT_EQ(b.read(*aside), original);

    // The new file is clean and holds every readable record: the theme mended to
    // the first panel, the best of the level played raised only by a better play.
    const auto now = PrefFileFormat::parse(b.read("p.txt"));
    EXPECT_FALSE(now.damaged());
    // Beside them, the statistics of the one play: three blocks a break, and its time.
    std::map<std::string, int> entries = now.entries;
    EXPECT_EQ(entries["stats.plays"], 1);
    EXPECT_EQ(entries["stats.blocks"], 3 * score);
    EXPECT_GT(entries["stats.seconds"], 0);
    for (const char* key : {"stats.plays", "stats.blocks", "stats.seconds"}) entries.erase(key);
    std::map<std::string, int> expected = recordsOf(c);
    if (!themeHasPanel) expected["theme"] = 0;
    expected[level] = std::max(c.score, score);
    EXPECT_EQ(entries, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedRecordsRun,
    ::testing::Values(DamagedFile{"ThemeSevenScoresAtIntMax", 7, 7, INT_MAX, "this line is not a record"},
                      DamagedFile{"ThemeMinusOneScoresAtIntMin", -1, 7, INT_MIN, std::string("\x01\xff junk\0 bytes", 15)},
                      DamagedFile{"AValueBeyondTheLimit", 2, 0, INT_MAX, "0410=2147483648"}),
    [](const ::testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace huedrop::e2e
