/*
 * Derives the daily play from the calendar day alone and reads back which days were played. The
 * world comes from the day number and the seed from the day's text, so both are the same wherever
 * the date is. streak and history see the records only through the functions passed in, walking
 * backwards from today.
 */
#include "shell/DailyChallenge.h"

#include <algorithm>
#include <cstdio>

namespace huedrop {

std::uint64_t DailyChallenge::seed(const engine::CivilDate& day) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : day.text()) {
        // XOR comes before the multiplication, and the product wraps at 64 bits by design; another
        // order or constant would change the seed of every day.
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

namespace {

/// The world whose endless level is the day's play.
int worldOf(const engine::CivilDate& day) {
    const int worlds = int(LevelCatalogue::table().size());
    // A C++ remainder takes the sign of the dividend, so with 4 worlds day -1 gives -1, which the
    // added 4 turns into world 3.
    return int(((day.dayNumber() % worlds) + worlds) % worlds);
}

// Taken from the first world and used for all of them, so every world must have the same number of
// levels.
int endlessIndex() { return int(LevelCatalogue::table()[0].size()) - 1; }

}  // namespace

std::string DailyChallenge::levelId(const engine::CivilDate& day) { return LevelCatalogue::levelId(worldOf(day), endlessIndex()); }

ParamSet DailyChallenge::parameters(const engine::CivilDate& day) {
    ParamSet set = LevelCatalogue::buildParameters(worldOf(day), endlessIndex());
    set[dayParam] = day.text();
    return set;
}

std::optional<engine::CivilDate> DailyChallenge::dayOf(const ParamSet& parameters) {
    const auto it = parameters.find(dayParam);
    if (it == parameters.end()) return std::nullopt;
    return engine::CivilDate::parse(it->second);
}

std::string DailyChallenge::bestKey(const engine::CivilDate& day) { return "daily." + day.text(); }

int DailyChallenge::streak(const engine::CivilDate& today, const std::function<bool(const engine::CivilDate&)>& played) {
    // An unplayed today moves the start to yesterday; if that is unplayed too, the loop never runs
    // and the streak is 0.
    engine::CivilDate day = played(today) ? today : today.plusDays(-1);
    int days = 0;
    // Bounded by the calendar itself: no record before 1970.
    while (day.dayNumber() >= 0 && played(day)) {
        ++days;
        day = day.plusDays(-1);
    }
    return days;
}

std::string DailyChallenge::countdown(std::int64_t seconds) {
    // The upper limit keeps the hours to two digits, so the text fits its buffer; 3725 seconds
    // give "01:02:05".
    seconds = std::clamp<std::int64_t>(seconds, 0, 99 * 3600 + 59 * 60 + 59);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
    return text;
}

std::vector<DailyChallenge::Day> DailyChallenge::history(
    const engine::CivilDate& today, int count, const std::function<std::optional<int>(const engine::CivilDate&)>& bestOf) {
    std::vector<Day> days;
    for (int i = 0; i < count; ++i) {
        const engine::CivilDate day = today.plusDays(-i);
        if (day.dayNumber() < 0) break;
        if (const auto best = bestOf(day)) days.push_back({day, *best});
    }
    return days;
}

}  // namespace huedrop
