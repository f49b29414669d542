#include "shell/ThemeRecord.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "shell/LevelCatalogue.h"
#include "shell/RecordKeys.h"

namespace huedrop {

int ThemeRecord::count() { return int(LevelCatalogue::table().size()); }

std::optional<int> ThemeRecord::read(int fallback, int themes, const std::string& reader) {
    if (themes < 1) {
        engine::Log::error(reader + ": the scene holds no theme background to show; none is drawn");
        return std::nullopt;
    }
    const int stored = engine::Prefs::getInt(RecordKeys::theme, fallback);
    if (stored >= 0 && stored < themes) return stored;
    // Written back so that the readers after this one (the cover, the play
    // field, the next run) find a valid theme and say nothing more.
    engine::Log::error(reader + ": the stored theme " + std::to_string(stored) + " is not one of the themes 0 to " +
                       std::to_string(themes - 1) + "; theme " + std::to_string(RecordKeys::defaultTheme) + " is used and stored");
    engine::Prefs::setInt(RecordKeys::theme, RecordKeys::defaultTheme);
    return RecordKeys::defaultTheme;
}

}  // namespace huedrop
