#pragma once

#include "engine/scene/GameObject.h"
#include "screens/MainController.h"
#include "screens/MenuFeedback.h"

namespace huedrop {

/// Builds the carousel panel "Theme g+1" of a level group: the buttons "Level 1"
/// to "Level 11" in a grid of four columns and three rows (the endless level
/// twice as wide), each dimmed and shut until the menu opens it, and for every
/// group but the first an active "Unlock" overlay. Under each button an opaque
/// plate answers a tap on a shut level (through `feedback`); over it a lock badge.
engine::GameObject& buildThemePanel(engine::GameObject& carousel, int group, engine::Handle<MainController> controller,
                                    engine::Handle<MenuFeedback> feedback);

}  // namespace huedrop
