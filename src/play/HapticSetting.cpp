/*
 * Buzzes for a fixed time at two moments of play, both through one helper that stays silent unless
 * haptics are available and the vibration switch is on.
 */
#include "play/HapticSetting.h"

#include "engine/core/Haptics.h"
#include "shell/Settings.h"

namespace huedrop {

namespace {
void buzz(int milliseconds) {
    engine::Haptics& haptics = engine::Haptics::current();
    if (haptics.available() && Settings::isOn(Settings::Switch::Vibration)) haptics.vibrate(milliseconds);
}
}  // namespace

void HapticSetting::blocksBroke() { buzz(breakMilliseconds); }

void HapticSetting::playOver() { buzz(gameOverMilliseconds); }

}  // namespace huedrop
