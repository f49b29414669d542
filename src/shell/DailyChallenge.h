#pragma once

#include "engine/time/CivilDate.h"
#include "shell/LevelCatalogue.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace huedrop {

/// One endless play a day, the same for every player: the UTC day picks the
/// world (they take turns, day by day) and the seed (a hash of the day's
/// "YYYY-MM-DD"). The calendar only chooses the day; the play itself is then
/// as repeatable as any seeded one.
class DailyChallenge {
public:
    /// The parameter-set entry that makes a play the daily one; its value is the day, "YYYY-MM-DD".
    static inline const std::string dayParam = "daily";

    /// 64-bit FNV-1a of the day's "YYYY-MM-DD".
    static std::uint64_t seed(const engine::CivilDate& day);
    /// The endless level of world (day number since 1970-01-01) mod 4.
    static std::string levelId(const engine::CivilDate& day);
    /// The day's endless level, marked as that day's daily play.
    static ParamSet parameters(const engine::CivilDate& day);
    /// The day of a daily play's set; none for any other set or a bad day.
    static std::optional<engine::CivilDate> dayOf(const ParamSet& parameters);

    /// The record of a day: present once that day's daily was played, its best score.
    static std::string bestKey(const engine::CivilDate& day);
    /// Days in a row with a daily play, up to today; a streak stays alive through
    /// today until today's play, so it counts up to yesterday while today is unplayed.
    static int streak(const engine::CivilDate& today, const std::function<bool(const engine::CivilDate&)>& played);
    /// "HH:MM:SS" for a wait of seconds (clamped to 0..99:59:59).
    static std::string countdown(std::int64_t seconds);

    struct Day {
        engine::CivilDate day;
        int best = 0;
    };
    /// The days with a daily play among the count days up to today, newest first.
    static std::vector<Day> history(const engine::CivilDate& today, int count,
                                    const std::function<std::optional<int>(const engine::CivilDate&)>& bestOf);
};

}  // namespace huedrop
