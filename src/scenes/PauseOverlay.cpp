#include "scenes/PauseOverlay.h"

namespace huedrop {

// Placeholder until the pause overlay is built.
void buildPauseOverlay(engine::Scene&, engine::GameObject&) {}

}  // namespace huedrop
