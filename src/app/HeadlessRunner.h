#pragma once

#include "app/RunOptions.h"
#include "app/ScriptFile.h"

#include "engine/input/Replay.h"

#include <optional>

namespace huedrop::app {

/// Runs the game with no window and no sound: the clock advances by 1/fps
/// per frame as fast as the machine allows, until a stop condition holds.
class HeadlessRunner {
public:
    /// Runs to the end; returns the exit status (0 normal stop, 1 a failure while
    /// running, 128 + N when stop signal N ended it at a frame's end). With a replay
    /// its frames are the run's; --verify-replay exits 1 when its score does not stand.
    static int run(const RunOptions& options, std::optional<ScriptFile> script, std::optional<engine::Replay> replay = std::nullopt);
};

}  // namespace huedrop::app
