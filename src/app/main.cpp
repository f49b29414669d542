#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/Report.h"
#include "app/WindowRunner.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    using huedrop::app::CommandLine;
    CommandLine::Result cli = CommandLine::parse(argc, argv);
    if (cli.mode == CommandLine::Result::Mode::Exit) {
        std::fputs(cli.output.c_str(), stdout);
        std::fputs(cli.error.c_str(), stderr);
        return cli.exitCode;
    }
    if (cli.mode == CommandLine::Result::Mode::Report) return huedrop::app::Report::run(cli.report, std::cout, std::cerr);

    if (!cli.run.prefs) {
        cli.run.prefs = CommandLine::userPrefsFile();
        if (!cli.run.prefs) std::fprintf(stderr, "huedrop: warning: no folder for the records; they are kept in memory only\n");
        if (const std::string clash = CommandLine::fileClash(cli.run, "the player's records"); !clash.empty()) {
            std::fprintf(stderr, "%s\n", clash.c_str());
            return 2;
        }
    }
    if (cli.run.headless) return huedrop::app::HeadlessRunner::run(cli.run, std::move(cli.script));
    return huedrop::app::WindowRunner::run(cli.run, std::move(cli.script));
}
