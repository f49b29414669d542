#include "play/MotionSetting.h"

#include "shell/SettingsRecord.h"

namespace huedrop {

void MotionSetting::playBurst(engine::ParticleSystem& effect) {
    if (SettingsRecord::reducedMotion()) effect.play(calmCount, calmSpeed);
    else effect.play();
}

}  // namespace huedrop
