/*
 * Carries a recorded starting second forward by the engine's real time, and reads that second from
 * a replay's note.
 */
#include "engine/time/ReplayCalendarClock.h"

#include "engine/time/Clock.h"

#include <charconv>
#include <cmath>

namespace engine {

std::int64_t ReplayCalendarClock::secondsSinceEpoch() const {
    return start_ + std::int64_t(std::floor(Time::realtimeSinceStartup()));
}

std::optional<std::int64_t> ReplayCalendarClock::startOf(const std::string& note) {
    constexpr std::int64_t lastSecondOf9999 = 253402300799;
    // from_chars would accept a leading minus, so the first character must be a digit.
    if (note.empty() || note.size() > 12 || note[0] < '0' || note[0] > '9') return std::nullopt;
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(note.data(), note.data() + note.size(), seconds);
    // The end check refuses trailing characters: "12x" parses as 12 but stops early.
    if (error != std::errc() || end != note.data() + note.size() || seconds > lastSecondOf9999) return std::nullopt;
    return seconds;
}

}  // namespace engine
