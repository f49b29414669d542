#pragma once

#include "shell/LevelCatalogue.h"

#include <string>

namespace huedrop {

/// The keys of the player's records and their defaults. A level's best score
/// is kept under its level id.
namespace RecordKeys {
inline const std::string theme = "theme";  // selected theme (carousel panel = group index)
inline const std::string music = "music";  // 1 = music on, anything else off
inline constexpr int defaultTheme = 0;
inline constexpr int defaultMusic = 1;
inline constexpr int defaultBest = 0;
inline std::string best(int group, int levelIndex) { return LevelCatalogue::levelId(group, levelIndex); }
}  // namespace RecordKeys

}  // namespace huedrop
