/*
 * Plays a session to its end without a window and turns the outcome into an exit status. A
 * std::exception from begin or the frame loop is caught, so finish still runs and adds its own
 * failures to the same list before the status is taken from it. With --verify-replay, a run that
 * ended with status 0 goes on to compare its score with the one the replay notes.
 */
#include "app/HeadlessRunner.h"

#include "app/RunSession.h"
#include "engine/app/StopSignals.h"
#include "engine/app/Window.h"
#include "engine/core/EventLog.h"

#include <cstdio>
#include <exception>

namespace huedrop::app {

int HeadlessRunner::run(const RunOptions& options, std::optional<ScriptFile> script, std::optional<engine::Replay> replay) {
    const engine::StopSignals stopSignals;
    RunSession session(options, std::move(script));
    std::optional<std::string> claimed;
    if (replay) {
        // Read before the move below takes the replay's contents; playBack itself must precede
        // begin, which starts the engine from the replay's seed, screen and records.
        if (auto score = replay->notes.find("score"); score != replay->notes.end()) claimed = score->second;
        session.playBack(std::move(*replay));
    }
    std::vector<std::string> errors;
    try {
        session.begin();
        session.runHeadless(options.fps);
    } catch (const std::exception& e) {
        errors.emplace_back(e.what());
        engine::EventLog::emit("error", {{"message", e.what()}});
    }
    const RunSession::Screenshot screenshot = [&](const std::filesystem::path& file, std::string* error) {
        return engine::renderSceneToPng(options.width, options.height, file, error);
    };
    const std::optional<int> score = session.lastScore();
    session.finish(screenshot, errors);
    for (const std::string& e : errors) std::fprintf(stderr, "huedrop: %s\n", e.c_str());
    const int status = session.exitStatus(errors);
    if (!options.verifyReplay || status != 0) return status;
    const std::string file = options.replay->string();
    if (!claimed) {
        std::fprintf(stderr, "huedrop: --verify-replay: %s records no score to check (no \"note score\" after its frames)\n", file.c_str());
        return 2;
    }
    // Compared as text, so a note of "0120" does not match a score of 120; a play that reported no
    // score counts as "none".
    const std::string played = score ? std::to_string(*score) : "none";
    // With the event log on standard output the verdict keeps out of it: a reader of the log sees only its lines.
    std::FILE* verdict = options.events && *options.events == "-" ? stderr : stdout;
    if (played == *claimed) {
        std::fprintf(verdict, "%s: the score %s stands\n", file.c_str(), claimed->c_str());
        return 0;
    }
    std::fprintf(verdict, "%s: the score %s does not stand: played back, the score is %s\n", file.c_str(), claimed->c_str(), played.c_str());
    return 1;
}

}  // namespace huedrop::app
