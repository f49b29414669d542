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

void PlayTally::update() {
    const ColumnsController* play = columns.get();
    if (!play) return;
    addTo(RecordKeys::plays, play->playsStarted - plays_);
    plays_ = play->playsStarted;
    addTo(RecordKeys::blocksBroken, play->blocksBroken - blocks_);
    blocks_ = play->blocksBroken;
    if (play->playsStarted > 0 && !play->gameover) clock_ += engine::Time::deltaTime();
    const int whole = int(std::floor(clock_));
    addTo(RecordKeys::secondsPlayed, whole - seconds_);
    seconds_ = whole;
}

}  // namespace huedrop
