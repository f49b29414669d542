#pragma once

namespace huedrop {

/// The player's settings as the game reads them, each at the moment it
/// matters (a sound about to play, a shake about to start, a frame of the
/// blocks), so a change made in the settings holds from the next use on. Each
/// is on when its record holds 1 and off for any other value; a missing record
/// takes its default.
class SettingsRecord {
public:
    /// Sound effects (the music has its own record).
    static bool soundsOn();
    /// A shape on the front of each block colour and the stone.
    static bool glyphsOn();
    /// No camera shake, softer bursts, steady glows instead of pulses.
    static bool reducedMotion();
};

}  // namespace huedrop
