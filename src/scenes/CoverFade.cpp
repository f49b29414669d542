#include "scenes/CoverFade.h"

#include "engine/time/Clock.h"

#include <algorithm>

namespace huedrop {

void CoverFade::start() {
    if (!closing_) group->alpha = 1.0f;
}

void CoverFade::update() {
    engine::CanvasGroup& g = *group;
    if (closing_) {
        // Game time, like the wait it covers: a paused scene change holds its cover too.
        const double step = closeSeconds > 0 ? engine::Time::deltaTime() / closeSeconds : 1.0;
        g.alpha = std::min(1.0f, g.alpha + float(step));
    } else if (!shown_) {
        shown_ = true;
    } else if (g.alpha > 0.0f) {
        // Real time: the new scene shows itself even if it opens paused.
        const double step = openSeconds > 0 ? engine::Time::unscaledDeltaTime() / openSeconds : 1.0;
        g.alpha = std::max(0.0f, g.alpha - float(step));
    }
}

void CoverFade::close() { closing_ = true; }

}  // namespace huedrop
