#pragma once

#include "engine/scene/Scene.h"
#include "play/ColumnsController.h"
#include "screens/FirstPlayGuide.h"

namespace huedrop {

/// Builds the first-play guide, hidden, on a canvas of its own over the play
/// field of `columns`: the hold (the other columns dimmed, the column to tap lit
/// with a hand, a card with the block's colour before and after) and the banner
/// that asks for three of a colour while play runs.
FirstPlayGuide& buildGuideOverlay(engine::Scene& scene, ColumnsController& columns);

/// What the guide reads of the play field and does to it.
FirstPlayGuide::Field guideField(ColumnsController& columns);

}  // namespace huedrop
