/*
 * Dates are checked as text, as day numbers and as the answer of a calendar clock. The first test
 * feeds good and bad text to the parser, the second turns dates into numbers and back over a whole
 * 400-year cycle, and the last replaces the process-wide clock with fixed ones and then puts the
 * system's back.
 */
#include "engine/time/CalendarClock.h"
#include "engine/time/CivilDate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::CivilDate;

TEST(CivilDate, ParsesOnlyRealDaysWrittenInFull) {
    struct Case {
        const char* text;
        bool ok;
        const char* reason;  // a part of the message for a refused one
    };
    // A refused text must fail at the right check: "+027-01-05" has the length and dashes asked
    // for and is refused for its digits, while 1969-12-31 is a real day refused for its year.
    const Case cases[] = {
        {"2027-01-05", true, ""},
        {"2024-02-29", true, ""},   // a leap day
        {"2000-02-29", true, ""},   // divisible by 400: leap
        {"1970-01-01", true, ""},
        {"9999-12-31", true, ""},
        {"2100-02-29", false, "no day 29"},  // divisible by 100 only: no leap day
        {"2027-02-29", false, "no day 29"},
        {"2027-04-31", false, "no day 31"},
        {"2027-13-01", false, "no month 13"},
        {"2027-00-10", false, "no month 0"},
        {"2027-01-00", false, "no day 0"},
        {"1969-12-31", false, "before 1970"},
        {"2027-1-5", false, "YYYY-MM-DD"},
        {"2027/01/05", false, "YYYY-MM-DD"},
        {"2027-01-05 ", false, "YYYY-MM-DD"},
        {"+027-01-05", false, "digits"},
        {"2027-0a-05", false, "digits"},
        {"", false, "YYYY-MM-DD"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto date = CivilDate::parse(c.text, &why);
        EXPECT_EQ(date.has_value(), c.ok) << c.text;
        // EXPECT_EQ does not stop the test, so date is tested again before it is dereferenced.
        if (c.ok && date) {
            EXPECT_EQ(date->text(), c.text);
        }
        if (!c.ok) {
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << ": " << why;
        }
    }
}

TEST(CivilDate, CountsDaysAcrossMonthYearAndLeapEnds) {
    struct Case {
        const char* text;
        // Days since 1970-01-01, which is 0. For 2024-02-29, 54 years of 365 days, 13 leap days,
        // 31 days of January and 28 more give 19782.
        long long dayNumber;
    };
    // Day numbers from an independent count (Python's datetime.date).
    const Case cases[] = {{"1970-01-01", 0}, {"2024-02-29", 19782}, {"2027-01-05", 20823}, {"2099-12-31", 47481}};
    for (const Case& c : cases) {
        const CivilDate date = *CivilDate::parse(c.text);
        EXPECT_EQ(date.dayNumber(), c.dayNumber) << c.text;
        EXPECT_EQ(CivilDate::fromDayNumber(c.dayNumber), date) << c.text;
    }
    EXPECT_EQ(CivilDate::parse("2026-12-31")->plusDays(1).text(), "2027-01-01");
    EXPECT_EQ(CivilDate::parse("2024-03-01")->plusDays(-1).text(), "2024-02-29");
    EXPECT_EQ(CivilDate::parse("2023-03-01")->plusDays(-1).text(), "2023-02-28");
    // Every day of four centuries goes there and back, each the next of the one before.
    CivilDate previous = CivilDate::fromDayNumber(0);
    // 146097 is 400 * 365 + 97 leap days, so the loop ends on 2369-12-31 and passes 2100, 2200 and
    // 2300, which have no leap day.
    for (long long n = 1; n < 146097; ++n) {
        const CivilDate day = CivilDate::fromDayNumber(n);
        // ASSERT stops at the first wrong day, where EXPECT could print a failure for each day
        // after it.
        ASSERT_EQ(day.dayNumber(), n);
        ASSERT_TRUE(CivilDate::parse(day.text())) << day.text();
        const bool nextInMonth = day.year == previous.year && day.month == previous.month && day.day == previous.day + 1;
        const bool firstOfMonth = day.day == 1 && previous.day == CivilDate::daysInMonth(previous.year, previous.month);
        ASSERT_TRUE(nextInMonth || firstOfMonth) << previous.text() << " then " << day.text();
        previous = day;
    }
}

TEST(CalendarClock, TheDayAndTheWaitForTheNextComeFromTheClockSet) {
    struct Case {
        long long seconds;
        const char* day;
        long long toNext;
    };
    // In the last case 45296 is 12 * 3600 + 34 * 60 + 56, which leaves 86400 - 45296 = 41104
    // seconds of the day.
    const Case cases[] = {
        {1798675200, "2026-12-31", 86400},  // midnight exactly: a whole day to wait
        {1798761599, "2026-12-31", 1},      // one second before the year turns
        {1798761600, "2027-01-01", 86400},
        {1799107200 + 45296, "2027-01-05", 41104},  // 12:34:56
    };
    for (const Case& c : cases) {
        engine::CalendarClock::setCurrent(std::make_shared<engine::FixedCalendarClock>(c.seconds));
        EXPECT_EQ(engine::CalendarClock::current().today().text(), c.day) << c.seconds;
        EXPECT_EQ(engine::CalendarClock::current().secondsToNextDay(), c.toNext) << c.seconds;
    }
    // The clock is shared by the whole process, so a fixed one left here would reach later tests.
    engine::CalendarClock::setCurrent(nullptr);
    // The system's calendar is back: some day after this code was written.
    EXPECT_GT(engine::CalendarClock::current().today().dayNumber(), CivilDate::parse("2026-01-01")->dayNumber());
}

}  // namespace
