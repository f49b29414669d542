/*
 * Starts a burst after asking Settings on each call, keeping no state itself.
 */
#include "play/MotionSetting.h"

#include "shell/Settings.h"

namespace huedrop {

void MotionSetting::playBurst(engine::ParticleSystem& effect) {
    if (Settings::isOn(Settings::Switch::ReducedMotion)) effect.play(calmCount, calmSpeed);
    else effect.play();
}

}  // namespace huedrop
