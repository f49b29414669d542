#pragma once

#include <string>

namespace huedrop {

/// The player's settings, each a record of its own (RecordKeys), read where it
/// matters and written whole on each change, and the reset of the progress.
class Settings {
public:
    /// The switches of the settings panel.
    enum class Switch { Music, Sounds, Glyphs, ReducedMotion, Vibration, Sharpness };
    static constexpr int switchCount = 6;

    static const std::string& keyOf(Switch which);
    static int defaultOf(Switch which);
    /// On when its record holds 1 (its default when absent); any other value is off.
    static bool isOn(Switch which);
    /// Writes 1 or 0.
    static void set(Switch which, bool on);
    /// The music switch's rule, shared with the menu's own button: 0 becomes 1, anything else 0.
    static int toggledMusic(int value) { return value == 0 ? 1 : 0; }

    /// Every level's best is taken out of the records, here and in the file, so
    /// that no star is left and only the first levels are open, as on a first run.
    /// The settings, the theme and the guide are kept.
    static void resetProgress();
    /// The menu opening after a reset clears the bests once more: a play left from the
    /// pause overlay goes on behind the cross-fade and may still have scored.
    static void completePendingReset();
    /// Forgets a reset owed to the next menu (a fresh game).
    static void forgetPendingReset() { resetPending_ = false; }

private:
    static void removeBests();
    static inline bool resetPending_ = false;
};

}  // namespace huedrop
