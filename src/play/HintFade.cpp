#include "play/HintFade.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace huedrop {

void HintFade::update() {
    if (!columns || !hints) return;
    const float group = hints->requireComponent<engine::CanvasGroup>().alpha;
    if (!columns->fadeIcons) {
        fadeFrom_ = -1;  // pulsing, or pulsing again after an in-place restart
    } else if (fadeFrom_ < 0) {
        fadeFrom_ = group;
    }
    // The group loses 0.1 a second, so `seconds` of its fade is 0.1 * seconds of opacity.
    const float drawn = fadeFrom_ < 0 ? 1.0f : std::clamp(1.0f - (fadeFrom_ - group) / (0.1f * seconds), 0.0f, 1.0f);
    for (int i = 0; i < hints->childCount(); ++i)
        if (auto* image = hints->child(i).getComponent<engine::Image>()) image->color.a = drawn;
}

}  // namespace huedrop
