#pragma once

#include "engine/scene/Scene.h"
#include "screens/SettingsController.h"

namespace huedrop {

/// Builds the settings panel, hidden, on a canvas of its own over the scene's
/// interface: a dimmed backdrop that keeps presses from what lies below, the
/// card with its switches and actions, and the reset's question. The scene
/// wires the controller's hooks and the control that opens it.
SettingsController& buildSettingsPanel(engine::Scene& scene);

}  // namespace huedrop
