#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/Report.h"
#include "app/WindowRunner.h"
#include "engine/app/StopSignals.h"
#include "engine/core/HeapPolicy.h"
#include "engine/prefs/PrefStore.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    // Before anything else: a stop signal that comes while the run is set up waits for
    // the run's handlers (every thread started from here on holds it back too).
    engine::StopSignals::holdUntilCaught();
    // Before any thread starts, so that every allocation is made under it.
    engine::HeapPolicy::returnFreedMemory();
    using huedrop::app::CommandLine;
    CommandLine::Result cli = CommandLine::parse(argc, argv);
    if (cli.mode != CommandLine::Result::Mode::Run) engine::StopSignals::releaseHeld();
    if (cli.mode == CommandLine::Result::Mode::Exit) {
        std::fputs(cli.output.c_str(), stdout);
        std::fputs(cli.error.c_str(), stderr);
        return cli.exitCode;
    }
    if (cli.mode == CommandLine::Result::Mode::Report)
        return huedrop::app::Report::run(cli.report, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);

    // A --prefs that can never hold records is the caller's mistake; the user's own
    // file in that state only costs a warning (the store keeps the records in memory).
    if (cli.run.prefs) {
        if (const auto why = engine::PrefStore::refusal(*cli.run.prefs)) {
            std::fprintf(stderr, "huedrop: --prefs %s %s\n", cli.run.prefs->c_str(), why->c_str());
            return 2;
        }
    }
    // A replay without --prefs starts from no records and keeps what it scores in
    // memory: its course is the script's and the seed's, whatever the player has
    // on disk, and the player's records never get a replay's bests. A recorded
    // replay plays on the records it carries, in memory: none on disk are read or changed.
    if (!cli.run.prefs && !cli.script && !cli.run.replay) {
        cli.run.prefs = CommandLine::userPrefsFile();
        cli.run.prefsAreUsers = true;
        if (!cli.run.prefs) std::fprintf(stderr, "huedrop: warning: no folder for the records; they are kept in memory only\n");
        if (const std::string clash = CommandLine::fileClash(cli.run, "the player's records"); !clash.empty()) {
            std::fprintf(stderr, "%s\n", clash.c_str());
            return 2;
        }
    }
    if (cli.run.headless) return huedrop::app::HeadlessRunner::run(cli.run, std::move(cli.script), std::move(cli.replay));
    return huedrop::app::WindowRunner::run(cli.run, std::move(cli.script));
}
