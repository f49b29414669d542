#pragma once

#include "app/RunOptions.h"
#include "app/ScriptFile.h"

#include <optional>

namespace huedrop::app {

/// Runs the game in a window (with sound), at the pace of the screen, until the
/// window is closed, the game quits or a stop condition holds.
class WindowRunner {
public:
    /// Runs to the end; returns the exit status (0 normal stop, 1 when the
    /// window cannot open or a failure happens while running).
    static int run(const RunOptions& options, std::optional<ScriptFile> script);
};

}  // namespace huedrop::app
