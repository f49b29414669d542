#include "scenes/Scenes.h"

#include "engine/scene/SceneManager.h"

namespace huedrop {

void registerScenes() {
    auto& manager = engine::SceneManager::current();
    manager.registerScene("Main", buildMainScene);
    manager.registerScene("Game", buildGameScene);
    manager.registerScene("GameOver", buildGameOverScene);
}

}  // namespace huedrop
