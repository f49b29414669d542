#include "screens/ShareText.h"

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
    // "0003" reads as "Level 3": the leading zeros are the file's, not the player's.
    const auto first = id.find_first_not_of('0');
    return "Level " + (first == std::string::npos ? std::string("0") : id.substr(first));
}
}  // namespace

std::string ShareText::picture(const std::vector<std::string>& columns) {
    std::size_t height = 0;
    for (const std::string& c : columns) height = std::max(height, c.size());
    std::string out;
    const std::size_t shown = std::min<std::size_t>(height, maxRows);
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
        const int lit = std::clamp(*result.stars, 0, 3);
        out += ' ';
        for (int i = 0; i < 3; ++i) out += i < lit ? "\u2605" : "\u2606";
    }
    out += '\n';
    out += picture(result.columns);
    return out;
}

}  // namespace huedrop
