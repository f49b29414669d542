#pragma once

#include "engine/scene/Scene.h"
#include "screens/UIController.h"

namespace huedrop {

/// The card that asks for a hand-held screen to be turned upright, over
/// everything else of the scene; `pause` is the play's overlay, where there is one.
void buildTurnCard(engine::Scene& scene, UIController* pause = nullptr);

}  // namespace huedrop
