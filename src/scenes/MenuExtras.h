#pragma once

#include "engine/scene/GameObject.h"
#include "screens/MenuFeedback.h"

namespace huedrop {

/// Rows of colour over the menu's background that draw the middle of its cross-fade.
void buildBackgroundBlend(engine::GameObject& canvas, engine::GameObject& background, engine::GameObject& previous);
/// One dot per world under the carousel.
void buildPageDots(engine::GameObject& canvas, MenuFeedback& feedback, int worlds);
/// The "Collect N stars" message a tap on a shut level brings up.
void buildToast(engine::GameObject& canvas, MenuFeedback& feedback);

}  // namespace huedrop
