#pragma once

#include <string>
#include <vector>

namespace huedrop {

/// How the columns of the last ended play stood, for the result a player shares:
/// a letter a block from the bottom up ('b' blue, 'r' red, 'y' yellow, 's' stone).
struct FinalColumns {
    static inline std::string level;
    static inline std::vector<std::string> columns;

    /// The columns of this level's last ended play; none when another level ended last.
    static std::vector<std::string> of(const std::string& levelId) { return levelId == level ? columns : std::vector<std::string>{}; }
};

}  // namespace huedrop
