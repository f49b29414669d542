#pragma once

#include "engine/scene/Scene.h"
#include "shell/GameManager.h"

namespace huedrop {

/// Builds the scene's "GameManager" object with its cross-fade cover: a
/// "Transition" child on top of everything (animator with the "Start" trigger,
/// a fade) whose first child "Cover" is the full-screen background image.
/// backgrounds holds one sprite per theme.
GameManager& buildGameManager(engine::Scene& scene);

}  // namespace huedrop
