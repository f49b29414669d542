#pragma once

#include "engine/scene/GameObject.h"

namespace huedrop {

/// Lays the play field out for the screen's shape now and again after every
/// resize: the camera's framing, the canvas's reference page, and the counter,
/// the meter and the best score above the field (upright) or beside it (wide).
void followScreenShape(engine::GameObject& canvas, engine::GameObject& camera);

}  // namespace huedrop
