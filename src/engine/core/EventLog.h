#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A machine-readable record of what happened during a run (JSON objects with
/// "frame", "time" and "event"). Costs nothing while no sink is attached.
class EventLog {
public:
    using Sink = std::function<void(const nlohmann::json& line)>;

    static bool enabled();
    /// Whether a line of this kind reaches the sink: one is attached and it takes every
    /// kind, or this is one it asked for (setInterest). For lines whose fields cost to build.
    static bool wants(std::string_view event);
    /// Adds "frame", "time" (real clock) and "event" to the fields and hands the line to the sink.
    static void emit(std::string_view event, nlohmann::json fields = nlohmann::json::object());
    /// Attaches the sink (none: detaches), taking every kind of line.
    static void setSink(Sink sink);
    /// From now on only lines of these kinds reach the sink (none: every kind). For a
    /// run that keeps no log and reads only a few kinds of line off it.
    static void setInterest(std::optional<std::vector<std::string>> kinds);
};

}  // namespace engine
