#include "scenes/Scenes.h"

namespace huedrop {

// Placeholder until the scene is built.
void buildGameOverScene(engine::Scene&) {}

}  // namespace huedrop
