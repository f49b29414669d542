/*
 * Has the bot play the catalogue level by level in this process and prints how the scores fell.
 * run picks the seed, collect steps through groups and levels calling playOnce for each run, and
 * print turns the gathered rows into a table once the plays are over. playOnce learns the outcome
 * by listening to the session's event log. Plays must follow one another, because the engine, the
 * records and the log are shared by the whole process.
 */
#include "app/Report.h"

#include "app/RunSession.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "shell/GameManager.h"
#include "shell/LevelCatalogue.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace huedrop::app {

Report::Play Report::playOnce(const std::string& levelId, std::uint64_t seed) {
    const auto place = LevelCatalogue::indices(levelId);
    // The command itself goes through the catalogue's own ids; a bad one stops it with its reason.
    if (!place) throw std::invalid_argument(LevelCatalogue::whatIsWrong(levelId));
    const auto [group, index] = *place;
    const bool endless = LevelCatalogue::cell(group, index, LevelCatalogue::Infinite) == 1;
    RunOptions options;
    options.headless = true;
    options.seed = seed;
    options.level = levelId;
    options.bot = true;
    options.until = "gameover";
    // Giving seconds replaces the default headless limit, so the play ends at gameover or at its
    // cap, whichever comes first.
    options.seconds = endless ? endlessCapSeconds : finiteCapSeconds;
    // play and ended must outlive session: its listener writes to them, and if a frame throws, the
    // session's destructor calls finish, which can still send events.
    Play play;
    bool ended = false;
    RunSession session(options, std::nullopt, [&](const nlohmann::json& line) {
        const std::string event = line.value("event", "");
        if (event == "gameover") {
            ended = true;
            play.score = line.value("score", 0);
        } else if (event == "score" && endless) {
            // A capped endless play sends no gameover, so its running score is kept as it goes. A
            // finite play takes its score from gameover alone and stays at 0 when capped.
            play.score = line.value("value", play.score);
        } else if (event == "error") {
            ++play.errors;
        }
    });
    engine::Log::setQuiet(true);
    // The menu writes the theme of the panel a level is chosen on; the endless
    // levels start at a gravity that follows it, so a play must see the same.
    session.begin([group = group] { engine::PrefStore::current().setInt("theme", group); });
    session.runHeadless(options.fps);
    std::vector<std::string> errors;
    // Shuts the engine down, so the next play in this process starts afresh.
    session.finish(nullptr, errors);
    engine::Log::setQuiet(false);
    play.capped = !ended;
    return play;
}

// Taken by value, so sorting leaves the caller's scores in play order. For 10, 1, 3, 2 the sorted
// middle pair is 2 and 3, and dividing by 2.0 gives 2.5 rather than 2.
double Report::median(std::vector<int> scores) {
    if (scores.empty()) return 0;
    std::sort(scores.begin(), scores.end());
    const std::size_t n = scores.size();
    return n % 2 ? scores[n / 2] : (scores[n / 2 - 1] + scores[n / 2]) / 2.0;
}

std::vector<Report::Row> Report::collect(const Options& options, std::uint64_t seed, std::ostream* progress, bool redraw) {
    const LevelTable& table = LevelCatalogue::table();
    std::vector<Row> rows;
    // Counts on every group having as many levels as the first, and on the table having a first
    // group.
    const int total = int(table.size() * table[0].size()) * options.runs;
    int done = 0;
    const auto showProgress = [&](const std::string& level) {
        if (!progress || !redraw) return;
        constexpr int width = 40;
        // With 30 of 120 plays done, 30 * 40 / 120 fills 10 of the 40 places. A total of 0 draws a
        // full bar instead of dividing by zero.
        const int filled = total ? done * width / total : width;
        *progress << "\r[" << std::string(std::size_t(filled), '#') << std::string(std::size_t(width - filled), '.') << "] " << done
                  << "/" << total << " plays, level " << level << std::flush;
    };
    for (int g = 0; g < int(table.size()); ++g) {
        for (int j = 0; j < int(table[std::size_t(g)].size()); ++j) {
            Row row;
            row.level = LevelCatalogue::levelId(g, j);
            row.columns = LevelCatalogue::cell(g, j, LevelCatalogue::Columns);
            row.colors = LevelCatalogue::cell(g, j, LevelCatalogue::Colors);
            row.endless = LevelCatalogue::cell(g, j, LevelCatalogue::Infinite) == 1;
            row.star1 = LevelCatalogue::cell(g, j, LevelCatalogue::Star1);
            row.star2 = LevelCatalogue::cell(g, j, LevelCatalogue::Star2);
            row.star3 = LevelCatalogue::cell(g, j, LevelCatalogue::Star3);
            for (int r = 0; r < options.runs; ++r) {
                showProgress(row.level);
                // Every level gets the same seeds: from seed 100, 20 runs use 100 to 119 on each.
                const Play play = playOnce(row.level, seed + std::uint64_t(r));
                row.scores.push_back(play.score);
                row.capped += play.capped ? 1 : 0;
                row.errors += play.errors;
                // starsFor must answer 0 to 3, as it indexes a four-element array; endless rows
                // keep zeros, which print shows as dashes.
                if (!row.endless) ++row.stars[LevelCatalogue::starsFor(g, j, play.score)];
                ++done;
            }
            // A log gets a line a level: a bar redrawn with carriage returns is for a terminal.
            if (progress && !redraw) *progress << "level " << row.level << " done: " << done << "/" << total << " plays\n" << std::flush;
            rows.push_back(std::move(row));
        }
    }
    // The bar is otherwise drawn before a play, so without this it would stop one play short.
    showProgress("done");
    if (progress && redraw) *progress << "\n";
    return rows;
}

void Report::print(const std::vector<Row>& rows, std::uint64_t seed, int runs, std::ostream& out) {
    out << "Bot report: " << runs << " play" << (runs == 1 ? "" : "s") << " per level, seeds " << seed << " to "
        << seed + std::uint64_t(runs - 1) << "\n";
    out << "Endless plays stop at " << endlessCapSeconds << " s of clock if they have not overflowed (\"capped\").\n\n";
    char line[256];
    std::snprintf(line, sizeof line, "%-6s %4s %6s %-10s %6s %7s %6s %6s %6s %6s %6s  %s\n", "level", "cols", "colors", "stars at",
                  "min", "median", "max", "0 star", "1 star", "2 star", "3 star", "notes");
    out << line;
    for (const Row& r : rows) {
        // With no scores minmax_element returns end, which must not be read; n below is held at 1
        // or more for the same case.
        const auto minmax = std::minmax_element(r.scores.begin(), r.scores.end());
        const int lo = r.scores.empty() ? 0 : *minmax.first, hi = r.scores.empty() ? 0 : *minmax.second;
        const double n = double(std::max<std::size_t>(1, r.scores.size()));
        std::ostringstream thresholds, med;
        if (r.endless) thresholds << "endless";
        else thresholds << r.star1 << "/" << r.star2 << "/" << r.star3;
        med << std::fixed << std::setprecision(1) << median(r.scores);
        std::string shares[4];
        // Each share is rounded by itself: three plays with 0, 1 and 2 stars give 33% each, which
        // adds up to 99%.
        for (int s = 0; s < 4; ++s) {
            char cell[16];
            if (r.endless) std::snprintf(cell, sizeof cell, "-");
            else std::snprintf(cell, sizeof cell, "%.0f%%", 100.0 * r.stars[s] / n);
            shares[s] = cell;
        }
        std::string notes;
        if (r.capped) notes += std::to_string(r.capped) + " capped";
        if (r.errors) notes += (notes.empty() ? "" : ", ") + std::to_string(r.errors) + " errors";
        std::snprintf(line, sizeof line, "%-6s %4d %6d %-10s %6d %7s %6d %6s %6s %6s %6s  %s\n", r.level.c_str(), r.columns, r.colors,
                      thresholds.str().c_str(), lo, med.str().c_str(), hi, shares[0].c_str(), shares[1].c_str(), shares[2].c_str(),
                      shares[3].c_str(), notes.c_str());
        out << line;
    }
}

int Report::run(const Options& options, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    std::uint64_t seed = options.seed ? *options.seed
                                      : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000000ULL;
    try {
        // Nothing is written to out until every play is done, so a play that throws leaves no half
        // table there.
        const std::vector<Row> rows = collect(options, seed, &err, errIsTerminal);
        print(rows, seed, options.runs, out);
    } catch (const std::exception& e) {
        err << (errIsTerminal ? "\n" : "") << "huedrop report: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace huedrop::app
