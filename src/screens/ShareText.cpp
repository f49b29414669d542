/*
 * Turns a finished play into text to send: a heading line with the name, the score and any stars,
 * then the columns drawn as rows of squares. The columns arrive bottom first but text is written
 * top first, so picture walks the rows downwards.
 */
#include "screens/ShareText.h"

#include "shell/LevelCatalogue.h"

#include <algorithm>

namespace huedrop {
namespace {
const char* square(char block) {
    switch (block) {
    case 'b': return "\U0001F7E6";
    case 'r': return "\U0001F7E5";
    case 'y': return "\U0001F7E8";
    case 's': return "\u2B1B";
    default: return "\u2B1C";
    }
}

std::string levelName(const std::string& id) {
    // "GGII": a group (a world of the menu) and a level in it, both counted from 1 as the cards count them.
    const bool digits = id.size() == 4 && id.find_first_not_of("0123456789") == std::string::npos;
    // The digit check also keeps std::stoi from throwing; "0203" becomes "level 3-4" and "0010"
    // becomes "endless 1".
    if (!digits) return "level " + id;
    const int group = std::stoi(id.substr(0, 2)) + 1, index = std::stoi(id.substr(2, 2)) + 1;
    if (index == 11) return "endless " + std::to_string(group);
    return "level " + std::to_string(group) + "-" + std::to_string(index);
}
}  // namespace

std::string ShareText::picture(const std::vector<std::string>& columns) {
    std::size_t height = 0;
    for (const std::string& c : columns) height = std::max(height, c.size());
    std::string out;
    const std::size_t shown = std::min<std::size_t>(height, maxRows);
    // row is one more than the index it reads, so the unsigned counter never has to pass below
    // zero. Columns 8 high with maxRows 6 give rows 8 to 3, leaving out the bottom two.
    for (std::size_t row = height; row > height - shown; --row) {
        for (const std::string& c : columns) out += square(row - 1 < c.size() ? c[row - 1] : ' ');
        out += '\n';
    }
    return out;
}

std::string ShareText::compose(const Result& result) {
    std::string out = "Huedrop " + (result.day.empty() ? levelName(result.level) : "daily " + result.day) + ": " +
                      std::to_string(result.score);
    if (result.stars) {
        const int lit = std::clamp(*result.stars, 0, LevelCatalogue::maxStars);
        out += ' ';
        for (int i = 0; i < LevelCatalogue::maxStars; ++i) out += i < lit ? "\u2605" : "\u2606";
    }
    out += '\n';
    out += picture(result.columns);
    return out;
}

}  // namespace huedrop
