/*
 * Stores a daily play's records under a key made from its day: start loads the best and updates
 * the streak, and update stores each higher score; without a day both do nothing.
 */
#include "play/DailyRecord.h"

#include "engine/prefs/PrefStore.h"
#include "shell/DailyChallenge.h"
#include "shell/GameManager.h"
#include "shell/RecordKeys.h"

namespace huedrop {

void DailyRecord::start() {
    if (!GameManager::levelParameters) return;
    day_ = DailyChallenge::dayOf(*GameManager::levelParameters);
    if (!day_) return;
    key_ = DailyChallenge::bestKey(*day_);
    engine::PrefStore& store = engine::PrefStore::current();
    best_ = store.getInt(key_, 0);
    // Comes before the streak count, whose test looks for stored keys. An earlier best is not
    // overwritten.
    if (!store.hasKey(key_)) engine::Prefs::setInt(key_, 0);
    const int streak = DailyChallenge::streak(*day_, [&store](const engine::CivilDate& d) {
        return store.hasKey(DailyChallenge::bestKey(d));
    });
    if (streak > store.getInt(RecordKeys::bestStreak, 0)) engine::Prefs::setInt(RecordKeys::bestStreak, streak);
}

void DailyRecord::update() {
    const ColumnsController* play = columns.get();
    if (!day_ || !play || play->score <= best_) return;
    best_ = play->score;
    engine::Prefs::setInt(key_, best_);
}

}  // namespace huedrop
