/*
 * Fills the statistics panel from the stored records and opens or closes it. open refreshes first,
 * so the panel appears with current numbers, and refresh takes the day as a parameter, which makes
 * the streaks and the history count back from one and the same date. Nothing here writes a record.
 */
#include "screens/StatsController.h"

#include "engine/prefs/PrefStore.h"
#include "engine/time/CalendarClock.h"
#include "shell/DailyChallenge.h"
#include "shell/LevelCatalogue.h"
#include "shell/RecordKeys.h"

#include <algorithm>

namespace huedrop {

void StatsController::start() { panel->setActive(false); }

bool StatsController::isOpen() const { return panel && panel->activeSelf(); }

void StatsController::click() {
    if (clickAudio) clickAudio->play();
}

void StatsController::open() {
    refresh(engine::CalendarClock::current().today());
    if (!isOpen()) click();
    panel->setActive(true);
}

void StatsController::close() {
    if (!isOpen()) return;
    click();
    panel->setActive(false);
}

bool StatsController::handleBack() {
    if (!isOpen()) return false;
    close();
    return true;
}

// Whole minutes, rounded down, with negative input taken as 0: 3599 seconds give "59 min" and 3900
// give "1 h 05 min".
std::string StatsController::durationText(int seconds) {
    const int minutes = std::max(seconds, 0) / 60;
    if (minutes < 60) return std::to_string(minutes) + " min";
    const int m = minutes % 60;
    return std::to_string(minutes / 60) + " h " + (m < 10 ? "0" : "") + std::to_string(m) + " min";
}

void StatsController::refresh(const engine::CivilDate& today) {
    const engine::PrefStore& store = engine::PrefStore::current();
    const auto tally = [&store](const std::string& key) { return std::max(store.getInt(key, 0), 0); };
    plays->text = std::to_string(tally(RecordKeys::plays));
    blocks->text = std::to_string(tally(RecordKeys::blocksBroken));
    timePlayed->text = durationText(tally(RecordKeys::secondsPlayed));
    // A day counts as played when its key exists, whatever the score, so a best of 0 keeps the
    // streak going.
    const auto played = [&store](const engine::CivilDate& d) { return store.hasKey(DailyChallenge::bestKey(d)); };
    const int current = DailyChallenge::streak(today, played);
    streak->text = std::to_string(current) + (current == 1 ? " day" : " days");
    // A streak not yet played into a daily record still counts as the best one seen.
    const int best = std::max(tally(RecordKeys::bestStreak), current);
    bestStreak->text = std::to_string(best) + (best == 1 ? " day" : " days");

    const LevelTable& table = LevelCatalogue::table();
    for (std::size_t g = 0; g < worlds.size() && g < table.size(); ++g) {
        int stars = 0;
        // The last entry of each world is its endless level, which earns no stars: 11 entries
        // leave 10 finite levels and a total of 30.
        const int finite = int(table[g].size()) - 1;
        for (int j = 0; j < finite; ++j)
            stars += LevelCatalogue::starsFor(int(g), j, store.getInt(RecordKeys::best(int(g), j), RecordKeys::defaultBest));
        worlds[g]->text = "World " + std::to_string(g + 1) + "   " + std::to_string(stars) + " / " + std::to_string(finite * 3);
    }

    // Days without a record are skipped, so the first entry is the latest day played, which need
    // not be today.
    const auto days = DailyChallenge::history(today, 366, [&store](const engine::CivilDate& d) -> std::optional<int> {
        const std::string key = DailyChallenge::bestKey(d);
        if (!store.hasKey(key)) return std::nullopt;
        return store.getInt(key, 0);
    });
    for (std::size_t i = 0; i < history.size(); ++i)
        history[i]->text = i < days.size() ? days[i].day.text() + "   best " + std::to_string(days[i].best)
                                           : (i == 0 ? std::string("no daily play yet") : std::string());
}

}  // namespace huedrop
