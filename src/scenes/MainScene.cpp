#include "scenes/Scenes.h"

namespace huedrop {

// Placeholder until the scene is built.
void buildMainScene(engine::Scene&) {}

}  // namespace huedrop
