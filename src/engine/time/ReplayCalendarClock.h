#pragma once

#include "engine/time/CalendarClock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

/// A calendar that starts at a recorded moment and runs on with the game's real
/// clock: a play played back meets the days its recording met (today's daily play).
class ReplayCalendarClock : public CalendarClock {
public:
    explicit ReplayCalendarClock(std::int64_t startSeconds) : start_(startSeconds) {}
    std::int64_t secondsSinceEpoch() const override;
    /// A replay's note of its calendar's start (whole seconds since 1970, up to the
    /// year 9999), or none when the note is not one.
    static std::optional<std::int64_t> startOf(const std::string& note);

private:
    std::int64_t start_;
};

}  // namespace engine
