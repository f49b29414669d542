#pragma once

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "play/ColumnsController.h"

namespace huedrop {

/// The play field's interface around the rules' own counter: the counter's
/// caption, the star meter, the level banner and the tap hints' drawing, laid
/// out for an upright screen (PlayLayout moves them for a wide one).
void buildPlayHud(engine::GameObject& canvas, ColumnsController& columns);

}  // namespace huedrop
