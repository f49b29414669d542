#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/Report.h"
#include "app/WindowRunner.h"
#include "engine/core/HeapPolicy.h"
#include "engine/prefs/PrefStore.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    // Before any thread starts, so that every allocation is made under it.
    engine::HeapPolicy::returnFreedMemory();
    using huedrop::app::CommandLine;
    CommandLine::Result cli = CommandLine::parse(argc, argv);
    if (cli.mode == CommandLine::Result::Mode::Exit) {
        std::fputs(cli.output.c_str(), stdout);
        std::fputs(cli.error.c_str(), stderr);
        return cli.exitCode;
    }
    if (cli.mode == CommandLine::Result::Mode::Report) return huedrop::app::Report::run(cli.report, std::cout, std::cerr);

    // A --prefs that can never hold records is the caller's mistake; the user's own
    // file in that state only costs a warning (the store keeps the records in memory).
    if (cli.run.prefs) {
        if (const auto why = engine::PrefStore::refusal(*cli.run.prefs)) {
            std::fprintf(stderr, "huedrop: --prefs %s %s\n", cli.run.prefs->c_str(), why->c_str());
            return 2;
        }
    }
    // A replay plays on the records it carries, in memory: none on disk are read or changed.
    if (!cli.run.prefs && !cli.run.replay) {
        cli.run.prefs = CommandLine::userPrefsFile();
        if (!cli.run.prefs) std::fprintf(stderr, "huedrop: warning: no folder for the records; they are kept in memory only\n");
        if (const std::string clash = CommandLine::fileClash(cli.run, "the player's records"); !clash.empty()) {
            std::fprintf(stderr, "%s\n", clash.c_str());
            return 2;
        }
    }
    if (cli.run.headless) return huedrop::app::HeadlessRunner::run(cli.run, std::move(cli.script), std::move(cli.replay));
    return huedrop::app::WindowRunner::run(cli.run, std::move(cli.script));
}
