/*
 * Converts dates to and from text and a running day count. The two day-number conversions are
 * inverses that share one layout: eras of 400 years, with each year starting on 1 March. Parsing
 * refuses at the first rule broken, so each check can rely on those before it.
 */
#include "engine/time/CivilDate.h"

#include <cstdio>

namespace engine {
namespace {

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::optional<CivilDate> refuse(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return std::nullopt;
}

}  // namespace

int CivilDate::daysInMonth(int year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && leap(year) ? 29 : days[month - 1];
}

std::optional<CivilDate> CivilDate::parse(std::string_view text, std::string* why) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return refuse(why, "is not a date written YYYY-MM-DD");
    // Reads count digits starting at from. The length check above keeps the index inside the text,
    // and at most four digits cannot overflow an int.
    const auto number = [&](std::size_t from, std::size_t count, int& out) {
        out = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    CivilDate date;
    if (!number(0, 4, date.year) || !number(5, 2, date.month) || !number(8, 2, date.day))
        return refuse(why, "is not a date written YYYY-MM-DD (digits only)");
    if (date.year < 1970) return refuse(why, "is before 1970");
    if (date.month < 1 || date.month > 12) return refuse(why, "has no month " + std::to_string(date.month));
    // Needs the month already checked, as daysInMonth gives 0 for a bad one. 2023-02-29 is refused
    // here (28 days), 2024-02-29 passes.
    if (date.day < 1 || date.day > daysInMonth(date.year, date.month))
        return refuse(why, "has no day " + std::to_string(date.day) + " in that month");
    return date;
}

// Howard Hinnant's days_from_civil and civil_from_days: exact for every day, no tables.
std::int64_t CivilDate::dayNumber() const {
    // January and February count with the year before, which puts the leap day last in its year,
    // where it shifts no other month.
    const std::int64_t y = std::int64_t(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01: y 1969, era 4, yoe 369, mp 10, doy 306, doe 135080; 584388 + 135080 - 719468
    // = 0.
    return era * 146097 + doe - 719468;
}

CivilDate CivilDate::fromDayNumber(std::int64_t days) {
    const std::int64_t z = days + 719468;
    // Subtracting 146096 first makes the division round down for negative z, which keeps doe
    // within 0..146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. On an era's last day, 146096 - 100 + 4 - 1 =
    // 145999 gives year 399; without the correction it would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    CivilDate date;
    date.day = int(doy - (153 * mp + 2) / 5 + 1);
    date.month = int(mp < 10 ? mp + 3 : mp - 9);
    date.year = int(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

std::string CivilDate::text() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

}  // namespace engine
