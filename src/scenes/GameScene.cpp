#include "scenes/Scenes.h"

namespace huedrop {

// Placeholder until the scene is built.
void buildGameScene(engine::Scene&) {}

}  // namespace huedrop
