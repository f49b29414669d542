/*
 * Adds to the stored totals only what is new since the last time. The counters kept here remember
 * what has gone in, so settle() can run on every frame after the end without adding anything
 * twice. On a replay, update() settles before it counts the new play.
 */
#include "play/PlayTally.h"

#include "engine/prefs/PrefStore.h"
#include "engine/time/Clock.h"
#include "shell/RecordKeys.h"

#include <climits>
#include <cmath>

namespace huedrop {
namespace {

// A tally saturates rather than wraps: a record never turns negative.
void addTo(const std::string& key, int amount) {
    if (amount <= 0) return;
    const int now = engine::Prefs::getInt(key, 0);
    engine::Prefs::setIntUnlogged(key, now > INT_MAX - amount ? INT_MAX : std::max(now, 0) + amount);
}

}  // namespace

void PlayTally::start() { update(); }

void PlayTally::settle() {
    const ColumnsController& play = *columns;
    addTo(RecordKeys::blocksBroken, play.blocksBroken - blocks_);
    blocks_ = play.blocksBroken;
    // The clock runs on across replays and whole seconds alone are added, so fractions carry over:
    // 10.6 adds 10, and 21.3 later adds 11.
    const int whole = int(std::floor(clock_));
    addTo(RecordKeys::secondsPlayed, whole - seconds_);
    seconds_ = whole;
}

void PlayTally::update() {
    const ColumnsController* play = columns.get();
    if (!play) return;
    if (play->playsStarted != plays_) {
        // A replay in place: the play before it is over.
        settle();
        addTo(RecordKeys::plays, play->playsStarted - plays_);
        plays_ = play->playsStarted;
    }
    const bool leaving = gameManager && gameManager->sceneChangeBegun();
    if (plays_ > 0 && !play->gameover && !leaving) clock_ += engine::Time::deltaTime();
    if (play->gameover || leaving) settle();
}

}  // namespace huedrop
