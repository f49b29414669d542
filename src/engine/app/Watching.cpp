/*
 * Hands each replay request over once, a newer one replacing any not yet taken.
 */
#include "engine/app/Watching.h"

namespace engine {

void Watching::request(std::string replayText) { request_ = std::move(replayText); }

std::optional<std::string> Watching::takeRequest() {
    std::optional<std::string> taken = std::move(request_);
    // A moved-from optional still counts as holding a value.
    request_.reset();
    return taken;
}

void Watching::setActive(bool active) {
    active_ = active;
    paused_ = false;
    speed_ = 1;
}

}  // namespace engine
