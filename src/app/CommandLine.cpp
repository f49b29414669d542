/*
 * Turns argv into a checked Result: a run, a report, or an exit with a status and texts for the
 * two standard streams. The helpers at the top serve as CLI11 validators, which answer with an
 * empty string for a good value and a message for a bad one; they run inside app.parse, before the
 * given values are copied into RunOptions. Checks that need several options together come after
 * that: options that exclude each other, the replay, files that coincide, and last the script.
 * Several numbers arrive as strings, so that the helper that checked one also converts it.
 */
#include "app/CommandLine.h"

#include "app/FileIdentity.h"
#include "app/ReplayStart.h"
#include "engine/app/StopSignals.h"
#include "engine/app/UserFolder.h"
#include "engine/core/OutputFile.h"
#include "engine/core/Parse.h"
#include "engine/input/ReplayText.h"
#include "engine/time/CivilDate.h"
#include "engine/time/ReplayCalendarClock.h"
#include "shell/LevelCatalogue.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>

namespace huedrop::app {
namespace {

namespace fs = std::filesystem;

// Both bounds are inclusive and hold for width and height alike; the message of checkSize is built
// from them, so it follows a change here.
constexpr int minimumSide = 16;
constexpr int maximumSide = 8192;
// The names accepted after "scene:". The message in checkUntil spells them out again, so a new
// scene has to be added there too.
const std::vector<std::string> sceneNames = {"Main", "Game", "GameOver"};

std::string checkOutputFile(const std::string& value, bool dashAllowed) {
    if (value.empty()) return "an empty file name";
    if (dashAllowed && value == "-") return "";
    // The error_code overloads keep the file system calls from throwing; a path that cannot be
    // examined simply counts as no folder.
    std::error_code ec;
    const fs::path file(value);
    if (fs::is_directory(file, ec)) return value + " is a folder";
    // A bare name such as "log.txt" has no parent path, so the current folder is the one checked;
    // for "out/log.txt" it is "out".
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
    return "";
}

// The outputs of a run, as opposed to the records, whose store has rules of its own.
std::string checkOutput(const std::string& value, bool dashAllowed) {
    if (std::string why = checkOutputFile(value, dashAllowed); !why.empty()) return why;
    return value == "-" ? "" : engine::OutputFile::refusal(value);
}

// Serves twice: as a validator with null pointers, and after parsing to store the numbers. Nothing
// is stored unless the whole value has passed.
std::string checkSize(const std::string& value, int* width, int* height) {
    const auto x = value.find('x');
    const std::string why = "\"" + value + "\" is not WIDTHxHEIGHT in pixels, each " + std::to_string(minimumSide) + " to " +
                            std::to_string(maximumSide) + " (e.g. 540x960)";
    // Both sides need at least one character: "x960" has its x at 0, and in "540x" the x at 3 is
    // the last of 4 characters.
    if (x == std::string::npos || x == 0 || x + 1 >= value.size()) return why;
    int w = 0, h = 0;
    auto r1 = std::from_chars(value.data(), value.data() + x, w);
    auto r2 = std::from_chars(value.data() + x + 1, value.data() + value.size(), h);
    // from_chars stops at the first character it cannot use, so the end pointers must be compared
    // too: "540x960x2" reads 540 and 960 but stops before the second x. A number too big for int
    // comes back as an error code.
    if (r1.ec != std::errc() || r1.ptr != value.data() + x || r2.ec != std::errc() || r2.ptr != value.data() + value.size())
        return why;
    if (w < minimumSide || w > maximumSide || h < minimumSide || h > maximumSide) return why;
    if (width) *width = w;
    if (height) *height = h;
    return "";
}

std::string checkUntil(const std::string& value) {
    // "scene:Game" is handled here, the prefix being 6 characters long; plain "scene" falls
    // through and is found among the event kinds.
    if (value.rfind("scene:", 0) == 0) {
        const std::string name = value.substr(6);
        if (std::find(sceneNames.begin(), sceneNames.end(), name) != sceneNames.end()) return "";
        return "\"" + name + "\" is not a scene (Main, Game or GameOver)";
    }
    const auto& kinds = CommandLine::eventKinds();
    if (std::find(kinds.begin(), kinds.end(), value) != kinds.end()) return "";
    std::string list;
    for (const auto& k : kinds) list += (list.empty() ? "" : ", ") + k;
    return "\"" + value + "\" is not an event (" + list + ", or scene:NAME)";
}

// The seconds are read here rather than by CLI11, whose reading of a number
// follows the C locale and accepts forms (hex, "inf") that are no length of time.
std::optional<double> secondsOf(const std::string& value) {
    double s = 0;
    // The comparison also turns down NaN, which is not greater than anything.
    if (engine::parseDouble(value, s) && s > 0) return s;
    return std::nullopt;
}

std::string checkSeconds(const std::string& value) {
    return secondsOf(value) ? "" : "\"" + value + "\" is not a number of seconds above 0";
}

// Digits only: CLI11 would otherwise take "-1" into an unsigned seed as a huge number.
std::string checkUnsigned(const std::string& value) {
    std::uint64_t n = 0;
    const bool digits = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The digit test alone would let a number that is too long through: 18446744073709551616 is
    // all digits, but from_chars reports it as out of range.
    auto r = std::from_chars(value.data(), value.data() + value.size(), n);
    if (!digits || r.ec != std::errc() || r.ptr != value.data() + value.size())
        return "\"" + value + "\" is not a whole number from 0 to 18446744073709551615";
    return "";
}

// Thirteen digits, well inside the 18 that wholeOf reads.
constexpr long long maximumFrames = 1000000000000LL;

// Plain decimal digits: CLI11 would read "0x10" as 16 and "0b11" as 3.
std::optional<long long> wholeOf(const std::string& value) {
    long long n = 0;
    // Eighteen digits reach at most 999999999999999999, which fits a long long, so the conversion
    // below cannot overflow and its result needs no check. Leading zeros count towards the 18.
    const bool digits = !value.empty() && value.size() <= 18 &&
                        std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return std::nullopt;
    std::from_chars(value.data(), value.data() + value.size(), n);
    return n;
}

// The bounds are captured by value, because the returned validator is called long after this
// function has ended. Both bounds are themselves allowed.
std::function<std::string(const std::string&)> checkWhole(long long low, long long high) {
    return [low, high](const std::string& value) {
        const auto n = wholeOf(value);
        if (n && *n >= low && *n <= high) return std::string();
        return "\"" + value + "\" is not a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    };
}

}  // namespace

const std::vector<std::string>& CommandLine::eventKinds() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The order here is the order in which checkUntil lists the kinds.
    static const std::vector<std::string> kinds = {"scene", "spawn", "recolor", "land", "break", "countdown", "score",
                                                   "record", "gameover", "share", "pause", "guide", "settings", "log", "quit", "error"};
    return kinds;
}

std::optional<std::string> CommandLine::dataHome(const char* xdgDataHome, const char* home, const char* passwdHome) {
    // Null is tested before the first character is read; an empty string fails as well, its first
    // character being the terminator.
    const auto absolute = [](const char* path) { return path && path[0] == '/'; };
    if (absolute(xdgDataHome)) return std::string(xdgDataHome);
    // HOME="" would put the records under /.local; a relative one under the current folder.
    if (absolute(home)) return std::string(home) + "/.local/share";
    // Reached for a service started without a usable HOME, say: with XDG_DATA_HOME "data", HOME
    // unset and an account folder of "/home/u" the answer is "/home/u/.local/share".
    if (absolute(passwdHome)) return std::string(passwdHome) + "/.local/share";
    return std::nullopt;
}

std::optional<std::filesystem::path> CommandLine::userPrefsFile() {
    // getpwuid gives null when the user id has no account entry, and otherwise a pointer to
    // storage that a later call may overwrite; dataHome copies what it needs into a string at
    // once.
    const passwd* account = ::getpwuid(::getuid());
    const std::optional<std::string> base =
        dataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), account ? account->pw_dir : nullptr);
    if (!base) return std::nullopt;
    const std::optional<std::filesystem::path> folder = engine::UserFolder::under(*base, "huedrop", "Huedrop");
    if (!folder) return std::nullopt;
    return *folder / "records.txt";
}

std::string CommandLine::fileClash(const RunOptions& run, const std::string& prefsRole) {
    // By identity, not by spelling: "r.txt", "./r.txt", "sub/../r.txt", a link
    // and a hard link are one file, and writing one role over another loses it.
    std::vector<std::pair<std::string, fs::path>> files;
    // The order matters for the message: the later role is the one complained of, the earlier one
    // the owner. "-" is left out because it is a stream and no file, so the event log and the dump
    // may both go there.
    if (run.script) files.emplace_back("--script", *run.script);
    if (run.replay) files.emplace_back(run.verifyReplay ? "--verify-replay" : "--replay", *run.replay);
    if (run.record) files.emplace_back("--record", *run.record);
    if (run.prefs) files.emplace_back(prefsRole, *run.prefs);
    if (run.events && *run.events != "-") files.emplace_back("--events", *run.events);
    if (run.dump && *run.dump != "-") files.emplace_back("--dump", *run.dump);
    if (run.screenshot) files.emplace_back("--screenshot", *run.screenshot);
    std::vector<std::optional<FileIdentity>> ids;
    // ids runs parallel to files: the same index means the same file.
    for (const auto& f : files) ids.push_back(FileIdentity::of(f.second));
    // Compares each pair once; three files give (1,0), (2,0) and (2,1). The test of ids[i] is
    // needed because two empty optionals are equal, and two files without an identity would
    // otherwise count as the same one.
    for (std::size_t j = 1; j < files.size(); ++j)
        for (std::size_t i = 0; i < j; ++i)
            if (ids[i] && ids[i] == ids[j])
                return files[j].first + ": " + files[j].second.string() + " is the file of " + files[i].first + " (" +
                       files[i].second.string() + ") already; each needs a file of its own";
    return "";
}

CommandLine::Result CommandLine::parse(int argc, const char* const* argv) {
    Result result;
    CLI::App app{"Huedrop: coloured blocks fall; tap a column to change the colour of its falling block, and land three alike to break them.",
                 "huedrop"};
    app.footer("Exit status: 0 after a normal stop, 2 for a bad command line or script, 1 for a failure while running;\n"
               "SIGINT, SIGTERM and SIGHUP stop a run at the end of its frame, everything written, with 130, 143 and 129\n"
               "(a second one lets that finish); a standard output whose reader went away stops it with 141.\n"
               "Script lines: <seconds> tap X [Y] | click PATH | back | swipe DX   (# starts a comment)");

    // Flags are bound straight to the options. Values go through locals first, so that an optional
    // stays empty when its option was not given. CLI11 keeps references to these locals, which
    // therefore have to live until app.parse is done.
    RunOptions& o = result.run;
    std::uint64_t seed = 0;
    std::string prefs, level, script, until, seconds, events, dump, size, screenshot;
    std::string fps, frames;

    app.add_flag("--headless", o.headless, "No window, no sound: the clock advances by 1/fps per frame as fast as the machine allows");
    // The default is text like any given value, so fps holds a checked number after parsing even
    // when the option is absent.
    app.add_option("--fps", fps, "Frames per second of the headless clock (1 to 1000)")->check(checkWhole(1, 1000))->type_name("N")->default_val("60");
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the random generator (default: from the clock); the same seed, options and script give the same run")
                        ->check(checkUnsigned)->type_name("N");
    auto* prefsOpt = app.add_option("--prefs", prefs, "Use FILE as the preference store instead of the user's (created when absent); a replay (--script) without it starts from no records and keeps them in memory")
                         ->check([](const std::string& v) { return checkOutputFile(v, false); })->type_name("FILE");
    auto* levelOpt = app.add_option("--level", level, "Begin in the \"Game\" scene with a fresh parameter set for ID (e.g. 0000), as if chosen on the menu")
                         ->check([](const std::string& v) {
                             return LevelCatalogue::isLevelId(v) ? std::string() : "\"" + v + "\" is not a level id of the catalogue: " + LevelCatalogue::idForm();
                         })->type_name("ID");
    std::string daily;
    auto* dailyOpt = app.add_option("--daily", daily, "Begin in that UTC day's daily play (its world's endless level on the day's own seed)")
                         ->check([](const std::string& v) {
                             // parse fills why with the reason, which completes the message after
                             // the quoted value.
                             std::string why;
                             return engine::CivilDate::parse(v, &why) ? std::string() : "\"" + v + "\" " + why;
                         })->type_name("YYYY-MM-DD");
    auto* scriptOpt = app.add_option("--script", script, "Replay the input events of FILE")
                          ->check([](const std::string& v) {
                              std::error_code ec;
                              if (!fs::exists(v, ec)) return v + " does not exist";
                              if (fs::is_directory(v, ec)) return v + " is a folder";
                              return std::string();
                          })->type_name("FILE");
    app.add_flag("--bot", o.bot, "The built-in player taps the columns");
    auto* untilOpt = app.add_option("--until", until, "Stop after the first event of that kind; scene:NAME waits for that scene. Headless without --seconds or --frames it waits 600 seconds of clock at most, then exits 1")->check(checkUntil)->type_name("EVENT");
    auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after S seconds of real (unscaled) clock")->check(checkSeconds)->type_name("S");
    auto* framesOpt = app.add_option("--frames", frames, "Stop after N frames")->check(checkWhole(1, maximumFrames))->type_name("N");
    auto* eventsOpt = app.add_option("--events", events, "Write the event log (JSON Lines) to FILE, - for standard output")
                          ->check([](const std::string& v) { return checkOutput(v, true); })->type_name("FILE");
    auto* dumpOpt = app.add_option("--dump", dump, "Write the scene tree as JSON to FILE (- for standard output) when the run stops")
                        ->check([](const std::string& v) { return checkOutput(v, true); })->type_name("FILE");
    auto* sizeOpt = app.add_option("--size", size, "Screen size in pixels, headless or windowed (default 540x960)")
                        ->check([](const std::string& v) { return checkSize(v, nullptr, nullptr); })->type_name("WxH");
    std::string replay, verifyReplay, record;
    // Shared by the two replay options. Unlike the check of --script, it admits regular files
    // only.
    const auto existing = [](const std::string& v) {
        std::error_code ec;
        if (!fs::exists(v, ec)) return v + " does not exist";
        if (fs::is_directory(v, ec)) return v + " is a folder";
        // A FIFO or a device would be read for ever or wait for a writer.
        if (!fs::is_regular_file(v, ec)) return v + " is not a regular file";
        return std::string();
    };
    auto* replayOpt = app.add_option("--replay", replay, "Play the replay FILE back headless: its seed, start, screen, records and every frame's input")
                          ->check(existing)->type_name("FILE");
    auto* verifyOpt = app.add_option("--verify-replay", verifyReplay, "Play the replay FILE back headless and say whether its recorded score stands (exit 0, else 1)")
                          ->check(existing)->type_name("FILE");
    auto* recordOpt = app.add_option("--record", record, "Write the replay of this run to FILE when it stops")
                          ->check([](const std::string& v) { return checkOutput(v, false); })->type_name("FILE");
    auto* shotOpt = app.add_option("--screenshot", screenshot, "Save the last frame as PNG when the run stops")
                        ->check([](const std::string& v) { return checkOutput(v, false); })->type_name("FILE");

    CLI::App* report = app.add_subcommand("report", "Play every level N times with the bot, headless, and print a table of its scores and stars");
    report->add_option("--runs", result.report.runs, "Plays per level (default 20)")->check(CLI::Range(1, 100000).description(""))->type_name("N")->default_val(20);
    std::uint64_t reportSeed = 0;
    auto* reportSeedOpt = report->add_option("--seed", reportSeed, "Seed of the first play (default: from the clock)")->check(checkUnsigned)->type_name("N");

    // CLI11 writes its help and errors into these, so that nothing is printed here and the caller
    // gets the texts in the Result.
    std::ostringstream out, err;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also signals --help by an exception, with code 0. Its various codes for real
        // errors are all folded into 2.
        const int code = app.exit(e, out, err);
        result.mode = Result::Mode::Exit;
        result.exitCode = code == 0 ? 0 : 2;
        result.output = out.str();
        result.error = err.str();
        return result;
    }

    // A report needs none of the checks below, which concern a run's files and options. Its seed
    // is set only when given, so that seed 0 differs from no seed.
    if (report->parsed()) {
        result.mode = Result::Mode::Report;
        if (*reportSeedOpt) result.report.seed = reportSeed;
        return result;
    }

    // An option converts to true when it was given on the command line, whatever its value.
    if (*seedOpt) o.seed = seed;
    if (*prefsOpt) o.prefs = prefs;
    if (*levelOpt) o.level = level;
    if (*dailyOpt) o.daily = daily;
    if (*untilOpt) o.until = until;
    if (*secondsOpt) o.seconds = secondsOf(seconds);
    // Dereferenced without a test: checkWhole accepts only what wholeOf can read, and the default
    // 60 is readable too.
    o.fps = static_cast<int>(*wholeOf(fps));
    if (*framesOpt) o.frames = wholeOf(frames);
    if (*eventsOpt) o.events = events;
    if (*dumpOpt) o.dump = dump;
    // The validator has already accepted this text, so the answer is not looked at; without --size
    // the width and height keep their defaults.
    if (*sizeOpt) checkSize(size, &o.width, &o.height);
    if (*shotOpt) o.screenshot = screenshot;
    // Returns a copy of the result with whatever was filled in before the failure, so a caller has
    // to go by mode before using run.
    const auto bad = [&](const std::string& message) {
        result.mode = Result::Mode::Exit;
        result.exitCode = 2;
        result.error = message + "\nRun with --help for more information.\n";
        return result;
    };
    if (o.daily && o.level) return bad("--daily and --level: the day's play has its own level; give one of them");
    if (o.daily && o.seed) return bad("--daily and --seed: the day's play has its own seed; give one of them");
    if (*scriptOpt) o.script = script;
    if (*recordOpt) o.record = record;
    if (*replayOpt && *verifyOpt) return bad("--replay and --verify-replay: one replay at a time");
    if (*replayOpt || *verifyOpt) {
        // Asks whether the options were given, not what they hold, so that even a value equal to
        // the replay's own is refused.
        if (*scriptOpt || o.bot || *seedOpt || *levelOpt || *dailyOpt || *sizeOpt || *prefsOpt)
            return bad("--replay and --verify-replay bring their own input, seed, start and screen: no --script, --bot, --seed, --level, --daily or --size; and no --prefs, as a replay starts from the records it carries");
        // Exactly one of the two was given at this point, the case of both having been turned down
        // above.
        const std::string file = *replayOpt ? replay : verifyReplay;
        const std::string option = *replayOpt ? "--replay" : "--verify-replay";
        o.replay = file;
        o.verifyReplay = bool(*verifyOpt);
        o.headless = true;
        std::ifstream in(file, std::ios::binary);
        std::string text;
        if (in) {
            // Read one byte more than a replay may have, so that a larger file is told apart without reading it whole.
            text.resize(engine::ReplayText::maxBytes + 1);
            in.read(text.data(), std::streamsize(text.size()));
            text.resize(std::size_t(in.gcount()));
        }
        // A file shorter than the buffer sets both the fail and the end-of-file bit, which is the
        // normal case and no error. A file that could not be opened has the fail bit alone and is
        // refused here.
        if (!in && !in.eof()) return bad(option + ": " + file + " cannot be read");
        try {
            result.replay = engine::ReplayText::parse(text, file);
        } catch (const engine::ReplayText::Error& e) {
            return bad(option + ": " + e.what());
        }
        if (const std::string why = ReplayStart::apply(*result.replay, file, o); !why.empty()) return bad(option + ": " + why);
    }
    // Has to wait until every path has been copied into the options, since it sees only those.
    if (const std::string clash = fileClash(o); !clash.empty()) return bad(clash);
    if (*scriptOpt) {
        try {
            // Nothing is written yet: a Ctrl-C while a pipe keeps the script waiting simply ends the program.
            const engine::StopSignals::Unheld interruptible;
            // Loaded last, as it takes the final screen size and time limit; --size must have been
            // stored by now.
            result.script = ScriptFile::load(script, o.width, o.height, o.secondsLimit());
        } catch (const ScriptFile::Error& e) {
            return bad(std::string("--script: ") + e.what());
        }
    }
    // The mode starts as Exit and becomes Run only here, after every check has passed, so no early
    // return can start a run.
    result.mode = Result::Mode::Run;
    return result;
}

}  // namespace huedrop::app
