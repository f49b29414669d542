/*
 * Derives the UTC day and the time left in it from the seconds of whichever clock sits in the
 * shared slot.
 */
#include "engine/time/CalendarClock.h"

#include <chrono>

namespace engine {
namespace {

constexpr std::int64_t secondsPerDay = 86400;

class SystemCalendarClock : public CalendarClock {
public:
    std::int64_t secondsSinceEpoch() const override {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
};

std::shared_ptr<const CalendarClock>& slot() {
    static std::shared_ptr<const CalendarClock> clock = std::make_shared<SystemCalendarClock>();
    return clock;
}

// Rounds down where C++ division rounds toward zero: second -1 gives day -1 (1969-12-31), not day
// 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

const CalendarClock& CalendarClock::current() { return *slot(); }

// Releases the slot's hold on the old clock, so a reference kept from current() may dangle
// afterwards.
void CalendarClock::setCurrent(std::shared_ptr<const CalendarClock> clock) {
    slot() = clock ? std::move(clock) : std::make_shared<SystemCalendarClock>();
}

CivilDate CalendarClock::today() const { return CivilDate::fromDayNumber(floorDiv(secondsSinceEpoch(), secondsPerDay)); }

std::int64_t CalendarClock::secondsToNextDay() const {
    const std::int64_t seconds = secondsSinceEpoch();
    // Exactly at midnight a full day remains: 86400 gives (1 + 1) * 86400 - 86400 = 86400, not 0.
    return (floorDiv(seconds, secondsPerDay) + 1) * secondsPerDay - seconds;
}

}  // namespace engine
