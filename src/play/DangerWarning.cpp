#include "play/DangerWarning.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "shell/Settings.h"

#include <algorithm>
#include <cmath>

namespace huedrop {

void DangerWarning::update() {
    if (!columns) return;
    time_ += float(engine::Time::deltaTime());
    const std::vector<int>& counts = columns->blocksPerColumn;
    if (warned_.size() < counts.size()) warned_.resize(counts.size(), false);
    // A slow throb, twice a second: urgent without flashing; held at its
    // brightest, without any throb, for a player who asked for less motion.
    const bool steady = Settings::isOn(Settings::Switch::ReducedMotion);
    const float throb = steady ? 1.0f : 0.5f + 0.5f * std::sin(time_ * 4.0f * 3.14159265f);
    bool any = false;
    for (std::size_t i = 0; i < glows.size(); ++i) {
        const bool inPlay = int(i) < columns->amountOfColumns && i < counts.size();
        const bool danger = inPlay && !columns->gameover && counts[i] >= warnAt;
        if (danger && !warned_[i] && warningAudio) warningAudio->play();
        if (i < warned_.size()) warned_[i] = danger;
        any = any || danger;
        if (engine::SpriteRenderer* glow = glows[i].get()) {
            glow->color.a = danger ? peakAlpha * (0.45f + 0.55f * throb) : 0.0f;
            // Over its column's anchor (an anchor's children are its blocks alone).
            if (int(i) < columns->gameObject().childCount()) {
                engine::GameObject& object = glow->gameObject();
                const engine::GameObject& anchor = columns->gameObject().child(int(i));
                // Both stand still nearly always: lined up again only once either has moved.
                if (linedUp_.size() <= i) linedUp_.resize(i + 1);
                LinedUp& last = linedUp_[i];
                if (last.glow != &object || last.anchor != &anchor || last.glowStamp != object.poseStamp() ||
                    last.anchorStamp != anchor.poseStamp()) {
                    const glm::vec3 at = object.position();
                    const float x = anchor.position().x;
                    if (x != at.x) object.setPosition({x, at.y, at.z});
                    last = {&object, &anchor, object.poseStamp(), anchor.poseStamp()};
                }
            }
        }
    }
    if (engine::SpriteRenderer* line = lineGlow.get()) line->color.a = any ? peakAlpha * (0.4f + 0.6f * throb) : 0.0f;
}

}  // namespace huedrop
