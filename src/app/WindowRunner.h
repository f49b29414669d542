#pragma once

#include "app/RunOptions.h"
#include "app/RunSession.h"
#include "app/ScriptFile.h"

#include <optional>

namespace huedrop::app {

/// Runs the game in a window (with sound), at the pace of the screen, until the
/// window is closed, the game quits or a stop condition holds. The frames come
/// from the platform's main loop (engine::MainLoop).
class WindowRunner {
public:
    /// Runs to the end and returns the exit status (0 normal stop, 1 when the
    /// window cannot open or a failure happens while running, 128 + N after
    /// stop signal N). Where the
    /// platform drives the frames itself (the web) it returns once the first
    /// scene is loaded, 0 unless the window could not open, and the run goes on.
    /// listener sees every event-log line.
    static int run(const RunOptions& options, std::optional<ScriptFile> script, RunSession::Listener listener = nullptr,
                   std::optional<engine::Replay> replay = std::nullopt);
};

}  // namespace huedrop::app
