/*
 * Decides at the menu whether the guide is due and holds the answer in pending_ until takeGuide
 * uses it up; the lasting "seen" flag lives in the preference store.
 */
#include "shell/FirstPlay.h"

#include "engine/prefs/PrefStore.h"
#include "shell/LevelCatalogue.h"
#include "shell/RecordKeys.h"

namespace huedrop {

void FirstPlay::levelOpenedFromMenu(const std::string& levelId) {
    pending_ = guideAllowed && levelId == LevelCatalogue::levelId(0, 0) && !seen();
}

bool FirstPlay::takeGuide() {
    const bool show = pending_ && guideAllowed;
    // Cleared even when nothing is shown, so a request never carries over to a later play.
    pending_ = false;
    return show;
}

bool FirstPlay::seen() { return engine::Prefs::getInt(RecordKeys::guideSeen, RecordKeys::defaultGuideSeen) == 1; }

void FirstPlay::markSeen() { engine::Prefs::setInt(RecordKeys::guideSeen, 1); }

void FirstPlay::showAgain() { engine::Prefs::setInt(RecordKeys::guideSeen, 0); }

}  // namespace huedrop
