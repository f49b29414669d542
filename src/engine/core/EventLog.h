#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string_view>

namespace engine {

/// A machine-readable record of what happened during a run (JSON objects with
/// "frame", "time" and "event"). Costs nothing while no sink is attached.
class EventLog {
public:
    using Sink = std::function<void(const nlohmann::json& line)>;

    static bool enabled();
    /// Adds "frame", "time" (real clock) and "event" to the fields and hands the line to the sink.
    static void emit(std::string_view event, nlohmann::json fields = nlohmann::json::object());
    static void setSink(Sink sink);
};

}  // namespace engine
