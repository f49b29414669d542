#pragma once

#include "engine/render/ParticleSystem.h"

namespace huedrop {

/// How the play field's bursts follow the reduced-motion setting: fewer and
/// slower particles while it is on, read as each burst plays.
class MotionSetting {
public:
    static constexpr float calmCount = 0.35f;  // share of a burst's particles
    static constexpr float calmSpeed = 0.5f;   // share of their speed

    static void playBurst(engine::ParticleSystem& effect);
};

}  // namespace huedrop
