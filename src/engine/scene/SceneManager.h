#pragma once

#include "engine/scene/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// Scenes are builder functions registered by name. A load asked for during a
/// frame replaces the current scene at the end of that frame; the new scene's
/// set-up steps run at once, before its first frame. Static state survives.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static SceneManager& current();

    void registerScene(const std::string& name, Builder builder);
    bool hasScene(const std::string& name) const { return builders_.count(name) > 0; }
    /// Asks for a change of scene; throws std::invalid_argument for an unknown name.
    void loadScene(const std::string& name);
    bool loadPending() const { return pending_.has_value(); }
    Scene* activeScene() const { return scene_.get(); }

    /// Performs the pending load, if any; true when a scene was loaded.
    bool applyPendingLoad();
    /// Drops the current scene (at shutdown, or between tests).
    void unload();
    /// Forgets scenes and registrations (between tests).
    void reset();

private:
    std::map<std::string, Builder> builders_;
    std::optional<std::string> pending_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace engine
