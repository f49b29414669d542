#include "scenes/Scenes.h"

#include "engine/app/BufferScale.h"
#include "engine/app/Watching.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneManager.h"
#include "shell/FirstPlay.h"
#include "shell/GameManager.h"
#include "shell/RecordKeys.h"
#include "shell/Settings.h"
#include "scenes/WatchControls.h"

namespace huedrop {

void registerScenes() {
    auto& manager = engine::SceneManager::current();
    // A watched play's scenes carry the watching controls over them.
    const auto watchable = [](void (*build)(engine::Scene&)) {
        return [build](engine::Scene& scene) {
            build(scene);
            if (engine::Watching::active()) buildWatchControls(scene);
        };
    };
    manager.registerScene("Main", watchable(buildMainScene));
    manager.registerScene("Game", watchable(buildGameScene));
    manager.registerScene("GameOver", watchable(buildGameOverScene));
}

void startFreshGame(const engine::Engine::Options& options) {
    GameManager::levelParameters.reset();
    GameManager::theme = 0;
    FirstPlay::guideAllowed = false;
    FirstPlay::reset();
    Settings::forgetPendingReset();
    engine::Engine::Options withRecords = options;
    withRecords.records = RecordKeys::rules();
    engine::Engine::start(withRecords);
    // Every effect asks the player's record as it plays; the music keeps its own switch.
    engine::AudioSource::setEffectsGate([] { return Settings::isOn(Settings::Switch::Sounds); });
    // The window's pixels follow the frames' budget unless the player keeps them full.
    engine::BufferScale::setAutoSource([] { return Settings::isOn(Settings::Switch::Sharpness); });
    engine::SceneManager::current().reset();
    registerScenes();
}

}  // namespace huedrop
