#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Controls a whole branch of the interface: its opacity, whether its controls
/// work, and whether it takes pointer input at all.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
