#pragma once

#include "app/RunOptions.h"
#include "engine/input/Replay.h"

#include <string>

namespace huedrop::app {

/// Where a replay starts, put into a run's options: its seed, its screen and
/// its first scene (the menu, a level of the catalogue, or a day's play), once its calendar note is sound.
class ReplayStart {
public:
    /// Sets options from replay; "" when done, else why not (named after where the replay came from).
    static std::string apply(const engine::Replay& replay, const std::string& from, RunOptions& options);
};

}  // namespace huedrop::app
