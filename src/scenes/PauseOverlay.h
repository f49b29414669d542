#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace huedrop {

/// Adds the pause button, the pause overlay ("pausePanel" with its restart and
/// menu buttons), the UIController and the frame counter to the "Game" scene,
/// under the given interface canvas.
void buildPauseOverlay(engine::Scene& scene, engine::GameObject& canvas);

}  // namespace huedrop
