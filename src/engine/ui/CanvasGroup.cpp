/*
 * Folds the groups on an object and its ancestors into one answer, starting from a neutral value,
 * 1 or true, so an object without groups is opaque and open to input.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"

namespace engine {

// An object may carry more than one group; every one of them counts.
namespace {
template <class Visit>
void forEachGroup(const GameObject& object, Visit visit) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (const auto* group = c->as<CanvasGroup>()) visit(*group);
}
}  // namespace

float effectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    // Each alpha is clamped before it is multiplied in: 1.5 on a parent and 0.5 on the child give
    // 0.5, not 0.75.
    forEachGroup(object, [&](const CanvasGroup& g) { alpha *= Mathf::clamp01(g.alpha); });
    return alpha;
}

bool effectiveInteractable(const GameObject& object) {
    bool result = true;
    forEachGroup(object, [&](const CanvasGroup& g) { result = result && g.interactable; });
    return result;
}

bool effectiveBlocksRaycasts(const GameObject& object) {
    bool result = true;
    forEachGroup(object, [&](const CanvasGroup& g) { result = result && g.blocksRaycasts; });
    return result;
}

}  // namespace engine
