/*
 * Drives one RunSession from start to exit status without a window: begin, frames, finish, then
 * the collected messages go to stderr. A thrown failure becomes an entry in the error list, so
 * finish() still runs and the status turns to 1.
 */
#include "app/HeadlessRunner.h"

#include "app/RunSession.h"
#include "engine/app/StopSignals.h"
#include "engine/app/Window.h"
#include "engine/core/EventLog.h"

#include <cstdio>
#include <exception>

namespace huedrop::app {

int HeadlessRunner::run(const RunOptions& options, std::optional<ScriptFile> script) {
    const engine::StopSignals stopSignals;
    RunSession session(options, std::move(script));
    std::vector<std::string> errors;
    try {
        session.begin();
        session.runHeadless(options.fps);
    } catch (const std::exception& e) {
        errors.emplace_back(e.what());
        // Sent before finish() closes the event log, so a log that is open records the failure.
        engine::EventLog::emit("error", {{"message", e.what()}});
    }
    const RunSession::Screenshot screenshot = [&](const std::filesystem::path& file, std::string* error) {
        return engine::renderSceneToPng(options.width, options.height, file, error);
    };
    session.finish(screenshot, errors);
    for (const std::string& e : errors) std::fprintf(stderr, "huedrop: %s\n", e.c_str());
    return session.exitStatus(errors);
}

}  // namespace huedrop::app
