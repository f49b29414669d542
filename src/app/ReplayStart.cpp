/*
 * Translates a replay's notes into run options, refusing a start or calendar note it cannot read.
 * A missing start note counts as the menu and leaves the level and day as the caller had them.
 */
#include "app/ReplayStart.h"

#include "engine/time/CivilDate.h"
#include "engine/time/ReplayCalendarClock.h"
#include "shell/LevelCatalogue.h"

namespace huedrop::app {

std::string ReplayStart::apply(const engine::Replay& replay, const std::string& from, RunOptions& options) {
    const auto start = replay.notes.find("start");
    if (start != replay.notes.end() && start->second != "menu") {
        const std::string level = "level ", daily = "daily ";
        const std::string& how = start->second;
        if (how.rfind(level, 0) == 0 && LevelCatalogue::isLevelId(how.substr(level.size()))) {
            options.level = how.substr(level.size());
        } else if (how.rfind(daily, 0) == 0 && engine::CivilDate::parse(how.substr(daily.size()))) {
            options.daily = how.substr(daily.size());
        } else {
            return from + ": it starts at \"" + how +
                   "\", which is neither the menu nor a level of the catalogue, nor a day's play (daily YYYY-MM-DD)";
        }
    }
    const auto calendar = replay.notes.find("calendar");
    // A level or day may already be set when this fails, so after a non-empty answer the caller
    // must not use options; seed and size are written only once both notes have passed.
    if (calendar != replay.notes.end() && !engine::ReplayCalendarClock::startOf(calendar->second))
        return from + ": its calendar note \"" + calendar->second + "\" is not a count of seconds from 1970 to the year 9999";
    options.seed = replay.seed;
    options.width = replay.width;
    options.height = replay.height;
    return "";
}

}  // namespace huedrop::app
