#pragma once

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "play/ColumnsController.h"

namespace huedrop {

/// The play field's interface around the rules' own counter: the counter's
/// caption, the star meter, the level banner and the tap hints' drawing. On a
/// wide screen the counter, the meter and the best score move beside the field.
void buildPlayHud(engine::GameObject& canvas, ColumnsController& columns, bool wide);

}  // namespace huedrop
