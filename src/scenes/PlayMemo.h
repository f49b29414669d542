#pragma once

#include <optional>
#include <string>

namespace huedrop {

/// The best score stored for a level as its play began, noted when the play
/// scene is built and handed to the results card, which can tell a new best
/// from a tie only by it (the store follows the score during play).
struct PlayMemo {
    static inline std::string level;
    static inline std::optional<int> bestBefore;

    /// Notes the current level's stored best, when a level is current.
    static void notePlayStart();
    /// The noted best when it belongs to this level.
    static std::optional<int> bestBeforeFor(const std::string& levelId) {
        return levelId == level ? bestBefore : std::nullopt;
    }
};

}  // namespace huedrop
