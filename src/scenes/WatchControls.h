#pragma once

#include "engine/scene/Scene.h"

namespace huedrop {

/// The bar over a watched play: pause, 2x and leave, worked by the player's own
/// hands (the runner reads them, never the watched play), so it holds no
/// button for the play's presses to reach and changes nothing of the play.
void buildWatchControls(engine::Scene& scene);

}  // namespace huedrop
