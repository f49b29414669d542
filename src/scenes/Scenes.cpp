/*
 * Registers the scene builders and puts the process back to a fresh start. Static game state is
 * cleared first, then the engine starts with the record rules, and the scene manager is emptied
 * and refilled last.
 */
#include "scenes/Scenes.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneManager.h"
#include "shell/FirstPlay.h"
#include "shell/GameManager.h"
#include "shell/RecordKeys.h"
#include "shell/Settings.h"

namespace huedrop {

void registerScenes() {
    auto& manager = engine::SceneManager::current();
    manager.registerScene("Main", buildMainScene);
    manager.registerScene("Game", buildGameScene);
    manager.registerScene("GameOver", buildGameOverScene);
}

void startFreshGame(const engine::Engine::Options& options) {
    GameManager::levelParameters.reset();
    GameManager::theme = 0;
    FirstPlay::guideAllowed = false;
    FirstPlay::reset();
    Settings::forgetPendingReset();
    // The caller's options are const, so the record rules go into a copy.
    engine::Engine::Options withRecords = options;
    withRecords.records = RecordKeys::rules();
    engine::Engine::start(withRecords);
    // Every effect asks the player's record as it plays; the music keeps its own switch.
    engine::AudioSource::setEffectsGate([] { return Settings::isOn(Settings::Switch::Sounds); });
    // Clearing comes before registering; the other way round would risk losing the new entries.
    engine::SceneManager::current().reset();
    registerScenes();
}

}  // namespace huedrop
