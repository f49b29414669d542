#include "engine/core/EventLog.h"

#include "engine/time/Clock.h"

namespace engine {
namespace {
EventLog::Sink sink;
std::optional<std::vector<std::string>> interest;
}  // namespace

bool EventLog::enabled() { return static_cast<bool>(sink); }

bool EventLog::wants(std::string_view event) {
    if (!sink) return false;
    if (!interest) return true;
    for (const std::string& kind : *interest)
        if (kind == event) return true;
    return false;
}

void EventLog::emit(std::string_view event, nlohmann::json fields) {
    if (!wants(event)) return;
    // The fields become the line rather than being copied into it: a run logs
    // thousands of lines a second of its clock. A field named as one of the three
    // keeps its own value, as a copy over them would leave it.
    nlohmann::json line = nlohmann::json::object();
    if (fields.is_object()) line = std::move(fields);
    else for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    line.emplace("frame", Time::frameCount());
    line.emplace("time", Time::realtimeSinceStartup());
    line.emplace("event", event);
    sink(line);
}

void EventLog::setSink(Sink s) {
    sink = std::move(s);
    interest.reset();
}

void EventLog::setInterest(std::optional<std::vector<std::string>> kinds) { interest = std::move(kinds); }

}  // namespace engine
