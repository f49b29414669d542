/*
 * Holds the level table as text and derives parameter sets, ids and star counts from it. An id is
 * checked and split into a group and a row index; the row is then copied into a parameter set as
 * text, or a single cell is parsed where a number is needed. The id checks and the range told to
 * the user both come from the table's own dimensions, so they follow when it changes size.
 */
#include "shell/LevelCatalogue.h"

#include "engine/core/Parse.h"

#include <stdexcept>

namespace huedrop {

// A function-local static is built on the first call, so code that runs during static
// initialisation, such as GameManager's LEVELS, still gets a filled table. Callers may keep
// references into it while the program runs.
const LevelTable& LevelCatalogue::table() {
    // Cells as stored: infinite, columns, colors, countdown, star1, star2, star3, stars to unlock, stones.
    static const LevelTable levels = {{
        {{
            {"0", "2", "2", "012", "02", "03", "04", "000", "0"},
            {"0", "2", "2", "018", "04", "05", "06", "001", "0"},
            {"0", "2", "2", "024", "05", "06", "08", "002", "0"},
            {"0", "2", "2", "030", "07", "08", "10", "003", "0"},
            {"0", "2", "2", "036", "08", "10", "12", "004", "0"},
            {"0", "2", "2", "042", "10", "12", "14", "005", "0"},
            {"0", "2", "2", "050", "12", "14", "16", "006", "1"},
            {"0", "2", "2", "058", "14", "16", "18", "007", "2"},
            {"0", "2", "2", "066", "18", "20", "22", "008", "3"},
            {"0", "2", "2", "074", "20", "22", "24", "009", "4"},
            {"1", "2", "2", "000", "00", "00", "00", "000", "0"},
        }},
        {{
            {"0", "3", "2", "009", "01", "02", "03", "010", "0"},
            {"0", "3", "2", "018", "04", "05", "06", "011", "0"},
            {"0", "3", "2", "027", "05", "07", "09", "012", "0"},
            {"0", "3", "2", "036", "07", "10", "12", "013", "0"},
            {"0", "3", "2", "045", "10", "13", "15", "014", "0"},
            {"0", "3", "2", "054", "13", "16", "18", "015", "0"},
            {"0", "3", "2", "066", "16", "19", "21", "016", "1"},
            {"0", "3", "2", "078", "19", "22", "24", "017", "2"},
            {"0", "3", "2", "090", "25", "27", "30", "018", "3"},
            {"0", "3", "2", "102", "27", "30", "33", "019", "4"},
            {"1", "3", "2", "000", "00", "00", "00", "020", "0"},
        }},
        {{
            {"0", "2", "3", "012", "02", "03", "04", "030", "0"},
            {"0", "2", "3", "018", "04", "05", "06", "031", "0"},
            {"0", "2", "3", "024", "05", "06", "08", "032", "0"},
            {"0", "2", "3", "030", "07", "08", "10", "033", "0"},
            {"0", "2", "3", "036", "08", "10", "12", "034", "0"},
            {"0", "2", "3", "042", "10", "12", "14", "035", "0"},
            {"0", "2", "3", "050", "12", "14", "16", "036", "1"},
            {"0", "2", "3", "058", "14", "16", "18", "037", "2"},
            {"0", "2", "3", "066", "18", "20", "22", "038", "3"},
            {"0", "2", "3", "074", "20", "22", "24", "039", "4"},
            {"1", "2", "3", "000", "00", "00", "00", "040", "0"},
        }},
        {{
            {"0", "3", "3", "009", "01", "02", "03", "060", "0"},
            {"0", "3", "3", "018", "04", "05", "06", "061", "0"},
            {"0", "3", "3", "027", "05", "07", "09", "062", "0"},
            {"0", "3", "3", "036", "07", "10", "12", "063", "0"},
            {"0", "3", "3", "045", "10", "13", "15", "064", "0"},
            {"0", "3", "3", "054", "13", "16", "18", "065", "0"},
            {"0", "3", "3", "066", "16", "19", "21", "066", "1"},
            {"0", "3", "3", "078", "19", "22", "24", "067", "2"},
            {"0", "3", "3", "090", "25", "27", "30", "068", "3"},
            {"0", "3", "3", "102", "27", "30", "33", "069", "4"},
            {"1", "3", "3", "000", "00", "00", "00", "070", "0"},
        }},
    }};
    return levels;
}

std::pair<int, int> LevelCatalogue::indices(const std::string& levelId) {
    // Length and digits are checked before parsing, so signs, spaces and short ids are refused
    // here and parseInt sees two plain digits at a time.
    if (levelId.size() != 4 || levelId.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument("level id \"" + levelId + "\" is not four digits");
    int group = engine::parseInt(levelId.substr(0, 2));
    int index = engine::parseInt(levelId.substr(2, 2));
    const LevelTable& t = table();
    // Groups run from 0 to 3 and rows from 0 to 10: "0310" gives {3, 10}, while "0011" (row 11)
    // and "0400" (group 4) throw. The row count of group 0 serves for all groups because the array
    // type gives them the same length.
    if (group < 0 || group >= int(t.size()) || index < 0 || index >= int(t[0].size()))
        throw std::out_of_range("level id \"" + levelId + "\" names no level of the catalogue");
    return {group, index};
}

const std::array<std::string, 9>& LevelCatalogue::row(const std::string& levelId) {
    auto [group, index] = indices(levelId);
    // The brackets check nothing; they stay in range because indices has already thrown for an id
    // outside the table.
    return table()[group][index];
}

bool LevelCatalogue::isLevelId(const std::string& levelId) {
    try {
        // Both exceptions thrown by indices derive from std::exception, so a malformed id and an
        // id with no row end alike in false.
        indices(levelId);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string LevelCatalogue::idForm() {
    const auto& groups = table();
    const int lastGroup = int(groups.size()) - 1;
    const std::string first = levelId(0, 0);
    // With 4 groups of 11 rows this is levelId(3, 10), "0310".
    const std::string last = levelId(lastGroup, int(groups[lastGroup].size()) - 1);
    return "four digits, two for the world then two for the level, each counted from 00 (" + first + " to " + last + ")";
}

ParamSet LevelCatalogue::buildParameters(const std::string& levelId) {
    // A bad id throws here, before a set exists. Cells are copied as text with their leading
    // zeros: "0006" gets countdown "050" and stones "1". The stars needed to unlock the level stay
    // out of the set.
    const auto& r = row(levelId);
    ParamSet set;
    set["level"] = levelId;
    set["infinite"] = r[Infinite];
    set["columns"] = r[Columns];
    set["colors"] = r[Colors];
    set["countdown"] = r[Countdown];
    set["star1"] = r[Star1];
    set["star2"] = r[Star2];
    set["star3"] = r[Star3];
    set["stones"] = r[Stones];
    return set;
}

// Undoes indices: (0, 5) gives "0005". RecordKeys files best scores under this text, so a change
// of format would leave saved bests unfound.
std::string LevelCatalogue::levelId(int group, int levelIndex) {
    return engine::format00(group) + engine::format00(levelIndex);
}

int LevelCatalogue::cell(int group, int levelIndex, Column column) {
    // at() throws std::out_of_range for a group or row outside the table, unlike the brackets in
    // row(). A padded cell such as "012" is read as 12.
    return engine::parseInt(table().at(group).at(levelIndex).at(column));
}

LevelCatalogue::StarThresholds LevelCatalogue::starThresholds(int group, int levelIndex) {
    return {cell(group, levelIndex, Star1), cell(group, levelIndex, Star2), cell(group, levelIndex, Star3)};
}

// Counts up to the first threshold the score misses: with 12, 14 and 16 a score of 15 gives 2, and
// a score equal to a threshold reaches it. The loop tests maxStars first, which keeps the index
// inside the array. The rows of endless levels hold zeros, so a score of 0 would already count
// three stars; use it for finite levels.
int LevelCatalogue::starsFor(const StarThresholds& thresholds, int score) {
    int stars = 0;
    while (stars < maxStars && score >= thresholds[std::size_t(stars)]) ++stars;
    return stars;
}

int LevelCatalogue::starsFor(int group, int levelIndex, int score) {
    return starsFor(starThresholds(group, levelIndex), score);
}

}  // namespace huedrop
