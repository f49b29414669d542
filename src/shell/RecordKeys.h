#pragma once

#include "engine/prefs/PrefKeyRules.h"
#include "shell/LevelCatalogue.h"

#include <string>

namespace huedrop {

/// The keys of the player's records and their defaults. A level's best score
/// is kept under its level id.
namespace RecordKeys {
inline const std::string theme = "theme";  // selected theme (carousel panel = group index)
inline const std::string music = "music";  // 1 = music on, anything else off
inline const std::string sounds = "sounds";                // 1 = sound effects on, anything else off
inline const std::string glyphs = "glyphs";                // 1 = a shape on each block colour, anything else off
inline const std::string reducedMotion = "reducedMotion";  // 1 = no shake, softer bursts, no flashing
inline const std::string vibration = "vibration";          // 1 = a buzz at a break and at the end of play, anything else off
inline const std::string sharpness = "sharpness";          // 1 = fewer pixels while frames run slow (auto), anything else the screen's own (full)
inline const std::string guideSeen = "guideSeen";          // 1 = the first-play guide has been shown
// Statistics: running tallies and the longest run of days with a daily play.
inline const std::string plays = "stats.plays";              // plays started
inline const std::string blocksBroken = "stats.blocks";      // blocks broken, three a break
inline const std::string secondsPlayed = "stats.seconds";    // whole seconds of play (game time)
inline const std::string bestStreak = "stats.bestStreak";    // longest run of days with a daily play
inline const std::string dailyPrefix = "daily.";             // "daily.YYYY-MM-DD": that day's daily best
inline constexpr int defaultTheme = 0;
inline constexpr int defaultMusic = 1;
inline constexpr int defaultSounds = 1;
inline constexpr int defaultGlyphs = 1;
inline constexpr int defaultReducedMotion = 0;
inline constexpr int defaultVibration = 1;
inline constexpr int defaultSharpness = 1;
inline constexpr int defaultGuideSeen = 0;
inline constexpr int defaultBest = 0;
inline std::string best(int group, int levelIndex) { return LevelCatalogue::levelId(group, levelIndex); }

/// Every record key and how two games on one record file merge it: a best never
/// goes down; the theme and the settings are the last player's choice. The tallies
/// add up what each game counted, so two games at once both count; the longest
/// streak is a best.
inline engine::PrefKeyRules rules() {
    engine::PrefKeyRules rules;
    rules.set(theme, engine::PrefKeyRules::Rule::lastWriterWins);
    for (const std::string* key : {&music, &sounds, &glyphs, &reducedMotion, &vibration, &sharpness, &guideSeen})
        rules.set(*key, engine::PrefKeyRules::Rule::lastWriterWins);
    const LevelTable& table = LevelCatalogue::table();
    for (int g = 0; g < int(table.size()); ++g)
        for (int j = 0; j < int(table[std::size_t(g)].size()); ++j)
            rules.set(best(g, j), engine::PrefKeyRules::Rule::keepGreater);
    for (const std::string* key : {&plays, &blocksBroken, &secondsPlayed})
        rules.set(*key, engine::PrefKeyRules::Rule::addUp);
    rules.set(bestStreak, engine::PrefKeyRules::Rule::keepGreater);
    rules.setPrefix(dailyPrefix, engine::PrefKeyRules::Rule::keepGreater);
    return rules;
}
}  // namespace RecordKeys

}  // namespace huedrop
