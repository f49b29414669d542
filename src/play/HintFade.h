#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "play/ColumnsController.h"

namespace huedrop {

/// How the tap hints are drawn once their pulse is over: the hint group's own
/// opacity follows the play field's slow fade, and the icons on it are drawn
/// fading out within `seconds` of its start, so they stop covering the stacks.
class HintFade : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<ColumnsController> columns;
    engine::Handle<engine::GameObject> hints;  // the group whose icons are drawn
    float seconds = 2.0f;

    void update() override;

private:
    float fadeFrom_ = -1;  // the group's opacity when its fade began; < 0 while it pulses
};

}  // namespace huedrop
