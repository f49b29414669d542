#pragma once

#include "engine/scene/Scene.h"
#include "screens/FirstPlayGuide.h"

namespace huedrop {

/// Builds the first-play guide, hidden, on a canvas of its own over the play
/// field: three steps (a tap recolours the column's falling block; three of a
/// colour break; the count of blocks left and the danger line), step dots and
/// the button that moves on. A press anywhere moves on too.
FirstPlayGuide& buildGuideOverlay(engine::Scene& scene);

}  // namespace huedrop
