#include "shell/Settings.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "shell/LevelCatalogue.h"
#include "shell/RecordKeys.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace huedrop {

const std::string& Settings::keyOf(Switch which) {
    switch (which) {
    case Switch::Music: return RecordKeys::music;
    case Switch::Sounds: return RecordKeys::sounds;
    case Switch::Glyphs: return RecordKeys::glyphs;
    case Switch::ReducedMotion: return RecordKeys::reducedMotion;
    case Switch::Vibration: return RecordKeys::vibration;
    }
    // Only a cast of a number that is no switch gets here: its record is one nothing else reads.
    static const std::string unknown = "setting.unknown";
    engine::Log::error("Settings: switch " + std::to_string(int(which)) + " is not a setting");
    return unknown;
}

int Settings::defaultOf(Switch which) {
    switch (which) {
    case Switch::Music: return RecordKeys::defaultMusic;
    case Switch::Sounds: return RecordKeys::defaultSounds;
    case Switch::Glyphs: return RecordKeys::defaultGlyphs;
    case Switch::ReducedMotion: return RecordKeys::defaultReducedMotion;
    case Switch::Vibration: return RecordKeys::defaultVibration;
    }
    return 0;
}

bool Settings::isOn(Switch which) {
    // Asked by several parts of a play in every frame, while the records change
    // far less often: an answer is read again only once the store has changed.
    struct Known {
        bool read = false;
        std::uint64_t revision = 0;
        bool on = false;
    };
    static Known known[switchCount];
    const auto index = std::size_t(which);
    if (index >= std::size_t(switchCount)) return engine::Prefs::getInt(keyOf(which), defaultOf(which)) == 1;  // keyOf throws
    Known& k = known[index];
    const std::uint64_t revision = engine::PrefStore::current().revision();
    // The read flag covers the first call, when the initial revision of 0 could equal the store's
    // own.
    if (!k.read || k.revision != revision) {
        k.on = engine::Prefs::getInt(keyOf(which), defaultOf(which)) == 1;
        k.read = true;
        k.revision = revision;
    }
    return k.on;
}

// The cache is not touched here; isOn notices a change through the store's revision.
void Settings::set(Switch which, bool on) { engine::Prefs::setInt(keyOf(which), on ? 1 : 0); }

void Settings::resetProgress() {
    removeBests();
    resetPending_ = true;
}

void Settings::completePendingReset() {
    if (!resetPending_) return;
    // Cleared so that one reset brings only one repeat; later calls leave new bests alone.
    resetPending_ = false;
    removeBests();
}

// Walks the whole table, endless rows included, so levels added to the catalogue are covered too.
void Settings::removeBests() {
    const LevelTable& table = LevelCatalogue::table();
    for (int g = 0; g < int(table.size()); ++g)
        for (int j = 0; j < int(table[std::size_t(g)].size()); ++j) engine::Prefs::deleteKey(RecordKeys::best(g, j));
}

}  // namespace huedrop
