#pragma once

#include "engine/core/DrawHash.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

/// Controls a whole branch of the interface: its opacity, whether its controls
/// work, and whether it takes pointer input at all. Groups nest: alphas multiply,
/// interactable and blocksRaycasts must hold in every group up the tree.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void hashDrawn(DrawHash& hash) const override { hash.add(alpha); }
};

/// The opacity an object is drawn with: the product of the alphas (each clamped to 0..1) of the groups on it and above it.
float effectiveAlpha(const GameObject& object);
/// False when a group on the object or above it is not interactable.
bool effectiveInteractable(const GameObject& object);
/// False when a group on the object or above it does not take pointer input.
bool effectiveBlocksRaycasts(const GameObject& object);

}  // namespace engine
