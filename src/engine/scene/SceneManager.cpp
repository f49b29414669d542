/*
 * Keeps the named scene builders and the one current scene. Asking for a load only records a name,
 * so the running scene stays intact until applyPendingLoad swaps it.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/EventLog.h"
#include "engine/time/Clock.h"

#include <stdexcept>

namespace engine {

SceneManager& SceneManager::current() {
    static SceneManager manager;
    return manager;
}

void SceneManager::registerScene(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

void SceneManager::loadScene(const std::string& name) {
    if (!hasScene(name)) throw std::invalid_argument("there is no scene \"" + name + "\"");
    pending_ = name;
}

bool SceneManager::applyPendingLoad() {
    if (!pending_) return false;
    std::string name = *pending_;
    // Cleared before building, so a loadScene made by the builder or a set-up stays pending for
    // the next call.
    pending_.reset();
    // The old scene goes completely (bodies leave the physics world) before the new one is built.
    scene_.reset();
    scene_ = std::make_unique<Scene>(name);
    builders_.at(name)(*scene_);
    Clock::current().markLevelLoad();
    scene_->runSetups();
    EventLog::emit("scene", {{"name", name}});
    return true;
}

void SceneManager::unload() {
    scene_.reset();
    pending_.reset();
}

void SceneManager::reset() {
    unload();
    builders_.clear();
}

}  // namespace engine
