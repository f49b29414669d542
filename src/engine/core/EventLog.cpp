/*
 * Builds one JSON object per event and hands it to the single installed sink, returning before
 * that work when there is none.
 */
#include "engine/core/EventLog.h"

#include "engine/time/Clock.h"

namespace engine {
namespace {
EventLog::Sink sink;
}

bool EventLog::enabled() { return static_cast<bool>(sink); }

void EventLog::emit(std::string_view event, nlohmann::json fields) {
    if (!sink) return;
    nlohmann::json line = nlohmann::json::object();
    line["frame"] = Time::frameCount();
    line["time"] = Time::realtimeSinceStartup();
    line["event"] = event;
    // Copied last, so a field named "frame", "time" or "event" replaces the value set above.
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    sink(line);
}

void EventLog::setSink(Sink s) { sink = std::move(s); }

}  // namespace engine
