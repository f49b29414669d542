#include "shell/Settings.h"

#include "engine/prefs/PrefStore.h"
#include "shell/LevelCatalogue.h"
#include "shell/RecordKeys.h"

#include <stdexcept>

namespace huedrop {

const std::string& Settings::keyOf(Switch which) {
    switch (which) {
    case Switch::Music: return RecordKeys::music;
    case Switch::Sounds: return RecordKeys::sounds;
    case Switch::Glyphs: return RecordKeys::glyphs;
    case Switch::ReducedMotion: return RecordKeys::reducedMotion;
    }
    throw std::invalid_argument("no such setting");
}

int Settings::defaultOf(Switch which) {
    switch (which) {
    case Switch::Music: return RecordKeys::defaultMusic;
    case Switch::Sounds: return RecordKeys::defaultSounds;
    case Switch::Glyphs: return RecordKeys::defaultGlyphs;
    case Switch::ReducedMotion: return RecordKeys::defaultReducedMotion;
    }
    throw std::invalid_argument("no such setting");
}

bool Settings::isOn(Switch which) { return engine::Prefs::getInt(keyOf(which), defaultOf(which)) == 1; }

void Settings::set(Switch which, bool on) { engine::Prefs::setInt(keyOf(which), on ? 1 : 0); }

void Settings::resetProgress() {
    removeBests();
    resetPending_ = true;
}

void Settings::completePendingReset() {
    if (!resetPending_) return;
    resetPending_ = false;
    removeBests();
}

void Settings::removeBests() {
    const LevelTable& table = LevelCatalogue::table();
    for (int g = 0; g < int(table.size()); ++g)
        for (int j = 0; j < int(table[std::size_t(g)].size()); ++j) engine::Prefs::deleteKey(RecordKeys::best(g, j));
}

}  // namespace huedrop
