#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace huedrop::app {

/// Everything a run of the game was asked for on the command line, already
/// checked: every value here is in range and every named file is usable.
struct RunOptions {
    /// A headless run given neither --seconds nor --frames ends after this much
    /// clock, also when it waits for an event (--until) that may never come.
    static constexpr double defaultHeadlessSeconds = 600.0;

    bool headless = false;
    int fps = 60;
    std::optional<std::uint64_t> seed;            // none: from the clock
    std::optional<std::filesystem::path> prefs;   // none: records in memory only
    std::optional<std::filesystem::path> prefsAfterReplay;  // a replay's end goes on to the menu on these records
    bool prefsAreUsers = false;                   // prefs is the user's own file, not one given with --prefs
    std::optional<std::string> level;             // a catalogue level id
    std::optional<std::string> daily;             // a day, "YYYY-MM-DD": that day's daily play
    std::optional<std::filesystem::path> script;
    bool bot = false;
    std::optional<std::string> until;             // an event kind, or "scene:NAME"
    std::optional<double> seconds;                // of real (unscaled) clock
    std::optional<long long> frames;
    std::optional<std::string> events;            // a file, or "-" for standard output
    std::optional<std::string> dump;              // a file, or "-" for standard output
    int width = 540;
    int height = 960;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> replay;  // a replay to play back (its start replaces seed, level, size, records)
    bool verifyReplay = false;                    // play the replay back and compare its score
    std::optional<std::filesystem::path> record;  // write this run's replay there at its end

    /// The clock after which the run stops by itself, if any.
    std::optional<double> secondsLimit() const {
        if (seconds) return seconds;
        if (headless && !frames && !replay) return defaultHeadlessSeconds;
        return std::nullopt;
    }
    /// The run stops at the default limit rather than at one the user gave.
    bool limitIsDefault() const { return headless && !seconds && !frames && !replay; }
};

}  // namespace huedrop::app
