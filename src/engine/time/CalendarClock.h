#pragma once

#include "engine/time/CivilDate.h"

#include <cstdint>
#include <memory>

namespace engine {

/// The calendar: which UTC day it is, for what the game offers by the day. It
/// never steers a simulation (the game clock does): it only chooses a day.
class CalendarClock {
public:
    virtual ~CalendarClock() = default;
    /// Whole seconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t secondsSinceEpoch() const = 0;

    /// The clock in use: the system's, unless one was set.
    static const CalendarClock& current();
    /// Replaces the clock in use (tests, a fixed day); none restores the system's.
    static void setCurrent(std::shared_ptr<const CalendarClock> clock);

    /// The UTC day at secondsSinceEpoch().
    CivilDate today() const;
    /// Seconds until the next UTC midnight, 1 to 86400.
    std::int64_t secondsToNextDay() const;
};

/// A calendar stopped at one moment.
class FixedCalendarClock : public CalendarClock {
public:
    explicit FixedCalendarClock(std::int64_t seconds) : seconds_(seconds) {}
    std::int64_t secondsSinceEpoch() const override { return seconds_; }

private:
    std::int64_t seconds_;
};

}  // namespace engine
