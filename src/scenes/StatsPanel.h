#pragma once

#include "engine/scene/Scene.h"
#include "screens/StatsController.h"

namespace huedrop {

/// Builds the statistics panel, hidden, on a canvas of its own over the menu:
/// a dimmed backdrop that keeps presses from the menu, and the card with the
/// tallies, the streaks, the stars of each world and the daily history.
StatsController& buildStatsPanel(engine::Scene& scene);

}  // namespace huedrop
