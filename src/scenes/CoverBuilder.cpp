/*
 * Builds the GameManager object and, under it, the full-screen canvas that covers a scene change.
 * Firing the animator's "Start" trigger calls CoverFade::close(), after which the fade raises the
 * canvas group's alpha. The manager keeps handles to the animator and the cover.
 */
#include "scenes/CoverBuilder.h"

#include "engine/scene/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "scenes/Art.h"
#include "scenes/CoverFade.h"
#include "scenes/UiBuilder.h"

namespace huedrop {

namespace {
constexpr int coverSortingOrder = 1000;  // above every other canvas of a scene
}

GameManager& buildGameManager(engine::Scene& scene) {
    engine::GameObject& root = scene.createObject("GameManager");
    GameManager& manager = root.addComponent<GameManager>();
    manager.backgrounds = art::backgrounds();

    engine::GameObject& transition = scene.createObject("Transition", &root);
    auto& rect = transition.addComponent<engine::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    transition.addComponent<engine::Canvas>().sortingOrder = coverSortingOrder;
    auto& group = transition.addComponent<engine::CanvasGroup>();
    // The cover stays in place when fully transparent, so it must not catch input meant for the
    // canvases below.
    group.interactable = false;
    group.blocksRaycasts = false;
    auto& fade = transition.addComponent<CoverFade>();
    fade.group = group.handleAs(&group);
    fade.closeSeconds = manager.transitionTime;
    auto& animator = transition.addComponent<engine::Animator>();
    // The handle is checked on each call, so a trigger that outlives the fade does nothing.
    animator.bind("Start", [f = fade.handleAs(&fade)] {
        if (CoverFade* cover = f.get()) cover->close();
    });

    ui::image(transition, "Cover", ui::Place::fill(), art::background(0));

    manager.transition = animator.handleAs(&animator);
    manager.crossFade = transition.handle();
    return manager;
}

}  // namespace huedrop
