#pragma once

#include "engine/input/Replay.h"

#include "app/Report.h"
#include "app/RunOptions.h"
#include "app/ScriptFile.h"

#include <filesystem>
#include <optional>
#include <string>

namespace huedrop::app {

/// The command line (CLI11): `huedrop [options]` runs the game,
/// `huedrop report [--runs N] [--seed N]` plays every level with the bot.
/// Every value is checked here, the script read too, before anything runs.
class CommandLine {
public:
    struct Result {
        enum class Mode { Run, Report, Exit };
        Mode mode = Mode::Exit;
        RunOptions run;
        std::optional<ScriptFile> script;
        std::optional<engine::Replay> replay;
        Report::Options report;
        int exitCode = 0;     // for Mode::Exit: 0 after --help, 2 for a bad command line or script
        std::string output;   // for standard output (the help)
        std::string error;    // for standard error: which option or line, and why
    };

    /// Parses and checks; never runs anything and never writes a file.
    static Result parse(int argc, const char* const* argv);
    /// Two of the run's files (script, records, event log, dump, screenshot) that
    /// are one file however spelled: the message naming both, else "".
    /// prefsRole names the records in it ("--prefs", or the user's own file).
    static std::string fileClash(const RunOptions& run, const std::string& prefsRole = "--prefs");
    /// The user's own preference file (the platform's folder for the game, engine::UserFolder, + "records.txt"); none when it has no folder.
    static std::optional<std::filesystem::path> userPrefsFile();
    /// The folder user data goes under, by the XDG rules: XDG_DATA_HOME when it is an
    /// absolute path (an empty or relative one is ignored), else HOME/.local/share, HOME
    /// from the environment when absolute, else the account's own (passwdHome); none else.
    static std::optional<std::string> dataHome(const char* xdgDataHome, const char* home, const char* passwdHome);
    /// The event kinds --until accepts, besides "scene:NAME".
    static const std::vector<std::string>& eventKinds();
};

}  // namespace huedrop::app
