#pragma once

#include "engine/app/Engine.h"
#include "engine/scene/Scene.h"

namespace huedrop {

/// Registers the game's three scenes ("Main", "Game", "GameOver") with the scene manager.
void registerScenes();
/// A fresh game in this process: the engine started anew, the game's static
/// state cleared (it outlives scenes) and the scenes registered. No scene is loaded.
void startFreshGame(const engine::Engine::Options& options);

void buildMainScene(engine::Scene& scene);
void buildGameScene(engine::Scene& scene);
void buildGameOverScene(engine::Scene& scene);

}  // namespace huedrop
