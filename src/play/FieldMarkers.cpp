/*
 * Adjusts two opacities each frame from the controller's state: the tap hints pulse until
 * fadeIcons is set and then fade out, and the goal line eases towards a strength given by the
 * fullest column.
 */
#include "play/FieldMarkers.h"

#include "engine/core/Mathf.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "play/ColumnsController.h"
#include "shell/Settings.h"

#include <algorithm>

namespace huedrop {

void FieldMarkers::update() {
    hintsOpacity();
    goalOpacity();
}

void FieldMarkers::hintsOpacity() {
    auto& group = field_.tapHints().requireComponent<engine::CanvasGroup>();
    if (!field_.fadeIcons) {
        // Waits for a bright point of the pulse, so the fade starts near 1 without a jump; at 0.1
        // a second it lasts about ten seconds.
        if (engine::Time::timeSinceLevelLoad() > 2.0 && group.alpha > 0.9f) {
            field_.fadeIcons = true;
        } else {
            // Game time since start-up, so the pulse stands still while paused.
            // A player who asked for less motion sees the hints steady, not blinking.
            const bool steady = Settings::isOn(Settings::Switch::ReducedMotion);
            group.alpha = steady ? 1.0f : engine::Mathf::pingPong(float(3.0 * engine::Time::time()), 1.0f);
            return;
        }
    }
    if (group.alpha > 0.0f) {
        group.alpha -= 0.1f * float(engine::Time::deltaTime());
        if (group.alpha <= 0.01f) group.alpha = 0.0f;
    }
}

void FieldMarkers::goalOpacity() {
    const std::vector<int>& counts = field_.blocksPerColumn;
    const int m = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    // With goalStart 7 and a limit of 12, six blocks give 0, seven about 0.58 and twelve 1.
    const float target = m < field_.goalStart ? 0.0f : float(m) / float(field_.gameoverLimit);
    auto& sprite = field_.Goal->child(0).requireComponent<engine::SpriteRenderer>();
    sprite.color = engine::Mathf::lerp(sprite.color, engine::Color{1.0f, 1.0f, 1.0f, target},
                                       float(engine::Time::deltaTime()));
}

}  // namespace huedrop
