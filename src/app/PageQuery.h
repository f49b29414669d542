#pragma once

#include "app/RunOptions.h"
#include "engine/input/Replay.h"

#include <optional>

#include <string>
#include <string_view>
#include <vector>

namespace huedrop::app {

/// What the web page's address asks of a run ("?seed=7&level=0003&events=console"):
/// the few options a test or a shared link needs (replay= a play packed as a link, daily= a day's challenge), since the command line is a
/// desktop thing. A bad value is named in a warning and left out; other keys are no concern of the game's.
class PageQuery {
public:
    struct Result {
        RunOptions run;                     // seed and level set where asked for; a window run otherwise
        bool eventsToConsole = false;       // events=console: the event log goes to the console
        std::optional<engine::Replay> replay;  // replay=LINK: a shared play to play back, its start in run
        std::vector<std::string> warnings;  // one line per bad value, naming the option and the value
    };

    /// Parses a URL query, with or without its leading '?'; never throws.
    static Result parse(std::string_view query);
    /// How an event-log line is written to the console: this prefix, then the line's JSON.
    static constexpr std::string_view eventPrefix = "huedrop:event ";
};

}  // namespace huedrop::app
