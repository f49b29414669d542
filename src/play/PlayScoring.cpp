/*
 * Counts spawns and breaks, which play different parts in the two kinds of play. In an endless
 * play a spawn scores and a break only sounds; in a finite level a spawn lowers the countdown on
 * show and a break scores. Spawns reach add() through countAfterSpawn(), a second late.
 */
#include "play/PlayScoring.h"

#include "engine/core/EventLog.h"
#include "engine/prefs/PrefStore.h"
#include "play/ColumnsController.h"

#include <string>

namespace huedrop {

void PlayScoring::setScore(int value) {
    if (value == field_.score) return;
    field_.score = value;
    if (engine::EventLog::wants("score")) engine::EventLog::emit("score", {{"value", field_.score}});
}

void PlayScoring::setCountdown(int value) {
    if (value == field_.countdown) return;
    field_.countdown = value;
    if (engine::EventLog::wants("countdown")) engine::EventLog::emit("countdown", {{"value", field_.countdown}});
}

void PlayScoring::add(bool broke) {
    ColumnsController& f = field_;
    if (f.infiniteGame) {
        if (broke) {
            f.breakAudio->play();
            return;
        }
        setScore(f.score + 1);
        f.scoreText->text = std::to_string(f.score);
        // The highscore field is not raised here, so once it is passed every further point is
        // stored again.
        if (f.score > f.highscore) engine::Prefs::setInt(f.level, f.score);
        return;
    }
    if (!broke) {
        setCountdown(f.countdown - 1);
        f.scoreText->text = std::to_string(f.countdown);
        return;
    }
    f.breakAudio->play();
    setScore(f.score + 1);
    if (f.score > f.previousScore) engine::Prefs::setInt(f.level, f.score);
}

engine::Routine PlayScoring::countAfterSpawn() {
    co_await engine::waitSeconds(1);
    add(false);
}

}  // namespace huedrop
