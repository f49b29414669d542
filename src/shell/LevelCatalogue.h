#pragma once

#include <array>
#include <map>
#include <string>

namespace huedrop {

/// The level catalogue: [group][level index][column], every cell a decimal string.
using LevelTable = std::array<std::array<std::array<std::string, 9>, 11>, 4>;
/// A level parameter set: string keys to string values.
using ParamSet = std::map<std::string, std::string>;

/// The built-in catalogue and the rules that turn a level id into a parameter set.
class LevelCatalogue {
public:
    /// Column indices of a catalogue row.
    enum Column { Infinite = 0, Columns = 1, Colors = 2, Countdown = 3, Star1 = 4, Star2 = 5, Star3 = 6, StarsToUnlock = 7, Stones = 8 };

    /// The table itself, filled once on first use.
    static const LevelTable& table();

    /// A fresh parameter set for a level id: "level" and the row's columns 0 to 6
    /// and 8. Throws std::invalid_argument for an id that is not four digits and
    /// std::out_of_range for one that names no row, so no set is made.
    static ParamSet buildParameters(const std::string& levelId);
    /// True when the id is four digits naming a catalogue row.
    static bool isLevelId(const std::string& levelId);
    /// How an id is written, for an error about one that is not: the world's two
    /// digits then the level's, each counted from 00, from the first id to the last.
    static std::string idForm();
    /// The id of (group, level index): each written with the "00" format.
    static std::string levelId(int group, int levelIndex);
    /// The row a level id names; throws as buildParameters does.
    static const std::array<std::string, 9>& row(const std::string& levelId);
    /// Group and level index of an id; throws as buildParameters does.
    static std::pair<int, int> indices(const std::string& levelId);
    /// A catalogue cell parsed as a decimal integer.
    static int cell(int group, int levelIndex, Column column);
    /// The most stars a finite level gives.
    static constexpr int maxStars = 3;
    /// A finite level's scores for its first, second and third star.
    using StarThresholds = std::array<int, maxStars>;
    /// The star thresholds of a finite level of the catalogue.
    static StarThresholds starThresholds(int group, int levelIndex);
    /// The star rule: the thresholds a score reaches, counted in order, so a
    /// star is earned only with the ones before it.
    static int starsFor(const StarThresholds& thresholds, int score);
    /// Stars a score earns in a finite level of the catalogue.
    static int starsFor(int group, int levelIndex, int score);
};

}  // namespace huedrop
