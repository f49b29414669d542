// A fresh game opens its records with the game's merge rules in place: another
// game writing the same file meanwhile never loses a best to this one.
#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/PrefStore.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace huedrop::test {
namespace {

std::map<std::string, int> onDisk(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return engine::PrefFileFormat::parse(text.str()).entries;
}

TEST(Scenes, AFreshGameMergesItsRecordsByTheGamesRules) {
    std::string folder = (std::filesystem::path(::testing::TempDir()) / "huedrop-scenes-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::filesystem::path file = std::filesystem::path(folder) / "records.txt";
    {
        GameHarness::Options options;
        options.prefs = file;
        GameHarness game(options);
        // Another game on the same file, after this one has read it: a better best, an earlier theme.
        engine::PrefStore other;
        other.open(file);
        other.setInt("0000", 99);
        other.setInt("theme", 3);
        ASSERT_TRUE(other.flush());

        engine::Prefs::setInt("0000", 5);  // a play of this game that scored less
        engine::Prefs::setInt("0110", 7);
        engine::Prefs::setInt("theme", 1);  // chosen last
        ASSERT_TRUE(engine::PrefStore::current().flush());
    }
    EXPECT_EQ(onDisk(file), (std::map<std::string, int>{{"0000", 99}, {"0110", 7}, {"theme", 1}}));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace huedrop::test
