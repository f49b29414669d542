#pragma once

#include <optional>
#include <string>
#include <vector>

namespace huedrop {

/// The few lines a player sends a friend about a result: what was played (a
/// level or a day's challenge), the score, the stars, and the final columns as
/// coloured squares (the top rows only, so it stays a glance).
class ShareText {
public:
    struct Result {
        std::string level;             // a level id, or
        std::string day;               // a day's challenge, YYYY-MM-DD (wins over level)
        int score = 0;
        std::optional<int> stars;      // finite levels: 0 to 3
        std::vector<std::string> columns;  // FinalColumns' letters, bottom first
    };
    static constexpr int maxRows = 6;

    static std::string compose(const Result& result);
    /// The columns as rows of squares, the top row first; "" for no blocks.
    static std::string picture(const std::vector<std::string>& columns);
};

}  // namespace huedrop
