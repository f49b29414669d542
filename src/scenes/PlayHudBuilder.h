#pragma once

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "play/ColumnsController.h"

namespace huedrop {

/// The play field's interface around the rules' own counter: the counter's
/// caption, the star meter, the level banner and the tap hints' drawing, laid
/// out for an upright screen (PlayLayout moves them for a wide one). The
/// caption of the best's panel tells a best being beaten.
void buildPlayHud(engine::GameObject& canvas, ColumnsController& columns, engine::Text& bestCaption);

}  // namespace huedrop
