#include "screens/ShareQuery.h"

#include "engine/share/ReplayLink.h"

namespace huedrop {

ShareQuery::Choice ShareQuery::choose(const std::string& replay, const std::string& level, const std::string& day) {
    // A day's result invites a friend to the same day's play, not to watch this one.
    if (!day.empty()) return {"daily=" + day, ""};
    if (replay.empty()) return {"level=" + level, "The play is too long to send: the link opens the level"};
    std::string link = engine::ReplayLink::encode(replay);
    const std::string key = "replay=";
    if (key.size() + link.size() <= safeLinkChars) return {key + link, ""};
    // Dropped silently, the friend would get a link to nothing in particular.
    return {"level=" + level, "The replay is too long for a link (" + std::to_string(key.size() + link.size()) +
                                  " characters): the link opens the level"};
}

}  // namespace huedrop
