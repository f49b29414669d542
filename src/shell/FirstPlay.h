#pragma once

#include <string>

namespace huedrop {

/// When the first-play guide comes: only where a person plays (a window or a
/// page, not headless, not with a level, a replay or the built-in player, so
/// that their runs stay as they are), when the first level is opened from the
/// menu and the guide has not been seen yet.
class FirstPlay {
public:
    /// A person plays this run; the runner sets it. Off in a fresh game.
    static inline bool guideAllowed = false;

    /// The menu opens a level: the guide comes with it when this is its moment.
    static void levelOpenedFromMenu(const std::string& levelId);
    /// The play field opens: true once when the guide should show over it.
    static bool takeGuide();
    /// Forgets a guide asked for and not yet shown (a fresh game).
    static void reset() { pending_ = false; }

    /// The guide has been seen (its record holds 1).
    static bool seen();
    static void markSeen();
    /// The guide comes again the next time the first level is opened from the menu.
    static void showAgain();

private:
    static inline bool pending_ = false;
};

}  // namespace huedrop
