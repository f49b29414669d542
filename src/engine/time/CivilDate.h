#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A day of the proleptic Gregorian calendar, as UTC counts it. Comparable and
/// countable: dayNumber() is the days since 1970-01-01, so neighbours differ by one.
struct CivilDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..days in the month

    /// "YYYY-MM-DD" exactly (four-digit year 1970..9999, a real day of that month);
    /// none otherwise, with the reason in *why when given.
    static std::optional<CivilDate> parse(std::string_view text, std::string* why = nullptr);
    static CivilDate fromDayNumber(std::int64_t days);
    static int daysInMonth(int year, int month);

    std::int64_t dayNumber() const;
    /// "YYYY-MM-DD".
    std::string text() const;
    CivilDate plusDays(std::int64_t days) const { return fromDayNumber(dayNumber() + days); }

    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

}  // namespace engine
