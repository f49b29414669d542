/*
 * Notes the stored best at play start; without a current level it clears both fields, so no older
 * note lingers.
 */
#include "scenes/PlayMemo.h"

#include "engine/prefs/PrefStore.h"
#include "shell/GameManager.h"

namespace huedrop {

void PlayMemo::notePlayStart() {
    const auto& parameters = GameManager::levelParameters;
    if (!parameters || !parameters->count("level")) {
        level.clear();
        bestBefore.reset();
        return;
    }
    level = parameters->at("level");
    bestBefore = engine::Prefs::getInt(level, 0);
}

}  // namespace huedrop
