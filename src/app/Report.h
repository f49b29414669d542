#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace huedrop::app {

/// `huedrop report`: the bot plays every level of the catalogue a number of
/// times, headless and in this process, and a table shows how it fared.
class Report {
public:
    struct Options {
        int runs = 20;
        std::optional<std::uint64_t> seed;  // none: from the clock (printed, so a report can be repeated)
    };
    /// An endless play that has not overflowed after this much clock stops there, scored as it stands.
    static constexpr double endlessCapSeconds = 300.0;
    /// A finite play that has not ended after this much clock counts as a failure.
    static constexpr double finiteCapSeconds = 1200.0;

    /// One line of the table.
    struct Row {
        std::string level;
        int columns = 0, colors = 0;
        bool endless = false;
        int star1 = 0, star2 = 0, star3 = 0;
        std::vector<int> scores;     // one per play
        int stars[4] = {0, 0, 0, 0}; // plays that ended with 0, 1, 2, 3 stars
        int capped = 0;              // plays stopped by the clock cap
        int errors = 0;              // error events seen in its plays
    };

    /// Plays one level once with the bot and a seed; the score of the play and whether the cap stopped it.
    /// Throws std::invalid_argument for an id that names no level.
    struct Play {
        int score = 0;
        bool capped = false;
        int errors = 0;
    };
    static Play playOnce(const std::string& levelId, std::uint64_t seed);

    /// Plays every level `runs` times (the seed of play r is seed + r), showing progress on `progress`:
    /// a bar redrawn in place when `redraw` (a terminal), else a line per level.
    static std::vector<Row> collect(const Options& options, std::uint64_t seed, std::ostream* progress, bool redraw = true);
    /// The median of the scores (the mean of the two middle ones for an even count).
    static double median(std::vector<int> scores);
    /// Prints the table.
    static void print(const std::vector<Row>& rows, std::uint64_t seed, int runs, std::ostream& out);
    /// The whole command: collect, print to out, progress to err (redrawn only on a terminal). Returns the exit status.
    static int run(const Options& options, std::ostream& out, std::ostream& err, bool errIsTerminal);
};

}  // namespace huedrop::app
