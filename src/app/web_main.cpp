// The web page's entry: the same windowed run as the desktop's, with its
// options from the page's address (the engine's page script hands main the
// URL query as its one argument) and its event log on the console when asked.
#include "app/CommandLine.h"
#include "app/PageQuery.h"
#include "app/WindowRunner.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    using namespace huedrop::app;
    engine::Log::setStandardErrorPrefix("huedrop: ");
    PageQuery::Result query = PageQuery::parse(argc > 1 ? argv[1] : "");
    for (const std::string& warning : query.warnings) engine::Log::warning(warning);

    // SDL's folder on the web is /libsdl/...: IndexedDB, mounted there before main().
    // A shared replay plays on the records it carries, in memory: the player's stay as they are.
    if (!query.replay) {
        query.run.prefs = CommandLine::userPrefsFile();
        query.run.prefsAreUsers = true;
        if (!query.run.prefs) engine::Log::warning("no folder for the records; they are kept in memory only");
    }
    // A page has no end of its own: after a shared replay the player is at the menu, on their records.
    else query.run.prefsAfterReplay = CommandLine::userPrefsFile();

    RunSession::Listener toConsole;
    if (query.eventsToConsole) {
        toConsole = [](const nlohmann::json& line) {
            // The same text as a line of the desktop's --events file.
            const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            std::printf("%.*s%s\n", static_cast<int>(PageQuery::eventPrefix.size()), PageQuery::eventPrefix.data(), text.c_str());
        };
    }
    return WindowRunner::run(query.run, std::nullopt, std::move(toConsole), std::move(query.replay));
}
