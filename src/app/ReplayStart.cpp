#include "app/ReplayStart.h"

#include "shell/LevelCatalogue.h"

namespace huedrop::app {

std::string ReplayStart::apply(const engine::Replay& replay, const std::string& from, RunOptions& options) {
    const auto start = replay.notes.find("start");
    if (start != replay.notes.end() && start->second != "menu") {
        const std::string prefix = "level ";
        const std::string id = start->second.rfind(prefix, 0) == 0 ? start->second.substr(prefix.size()) : "";
        if (!LevelCatalogue::isLevelId(id))
            return from + ": it starts at \"" + start->second + "\", which is neither the menu nor a level of the catalogue";
        options.level = id;
    }
    options.seed = replay.seed;
    options.width = replay.width;
    options.height = replay.height;
    return "";
}

}  // namespace huedrop::app
