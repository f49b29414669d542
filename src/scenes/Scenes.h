#pragma once

#include "engine/scene/Scene.h"

namespace huedrop {

/// Registers the game's three scenes ("Main", "Game", "GameOver") with the scene manager.
void registerScenes();

void buildMainScene(engine::Scene& scene);
void buildGameScene(engine::Scene& scene);
void buildGameOverScene(engine::Scene& scene);

}  // namespace huedrop
