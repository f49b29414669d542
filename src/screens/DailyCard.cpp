/*
 * Rewrites the countdown label only when the calendar's second differs from the last one shown.
 */
#include "screens/DailyCard.h"

#include "engine/time/CalendarClock.h"
#include "shell/DailyChallenge.h"

namespace huedrop {

void DailyCard::start() { update(); }

void DailyCard::update() {
    const engine::CalendarClock& calendar = engine::CalendarClock::current();
    const std::int64_t now = calendar.secondsSinceEpoch();
    // Returning before shown_ is stored lets a label that is set later still get its text.
    if (now == shown_ || !status) return;
    shown_ = now;
    status->text = "<b>next in " + DailyChallenge::countdown(calendar.secondsToNextDay()) + "</b>";
}

}  // namespace huedrop
