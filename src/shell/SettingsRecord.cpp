/*
 * Reads the store on each call without a cache, using the same keys, defaults and test for 1 as
 * Settings::isOn, so both agree.
 */
#include "shell/SettingsRecord.h"

#include "engine/prefs/PrefStore.h"
#include "shell/RecordKeys.h"

namespace huedrop {

bool SettingsRecord::soundsOn() { return engine::Prefs::getInt(RecordKeys::sounds, RecordKeys::defaultSounds) == 1; }

bool SettingsRecord::glyphsOn() { return engine::Prefs::getInt(RecordKeys::glyphs, RecordKeys::defaultGlyphs) == 1; }

bool SettingsRecord::reducedMotion() {
    return engine::Prefs::getInt(RecordKeys::reducedMotion, RecordKeys::defaultReducedMotion) == 1;
}

}  // namespace huedrop
