#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "screens/UIController.h"

namespace huedrop {

/// Adds the pause button, the pause overlay ("pausePanel" with its restart,
/// menu and settings buttons), the settings panel it opens, the UIController
/// and the frame counter to the "Game" scene, under the given interface canvas.
/// A progress reset from the settings leaves for the menu, which shows it.
UIController& buildPauseOverlay(engine::Scene& scene, engine::GameObject& canvas);

}  // namespace huedrop
