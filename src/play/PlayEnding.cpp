/*
 * Ends a play in one of two ways and hands its score on to the results. Each frame check() looks
 * for an overflow first and a spent countdown second, and the field's gameover flag keeps the log
 * line, buzz and save of an end from repeating. An overflow needs further calls to fade the goal
 * marker and start the burst, while a spent countdown leaves in the same call. Both finish in
 * storeScoreAndLeave().
 */
#include "play/PlayEnding.h"

#include "engine/core/EventLog.h"
#include "engine/core/Mathf.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Clock.h"
#include "play/ColumnsController.h"
#include "play/HapticSetting.h"
#include "play/MotionSetting.h"
#include "shell/FinalColumns.h"
#include "shell/GameManager.h"

#include <algorithm>
#include <string>

namespace huedrop {

void PlayEnding::noteFinalColumns() {
    ColumnsController& f = field_;
    FinalColumns::level = f.level;
    FinalColumns::columns.clear();
    for (int i = 0; i < f.amountOfColumns; ++i) {
        std::string column;
        for (const auto& block : f.objectsForColumn(i)) {
            // A colour at or past amountOfColors is a stone: with three colours, blocks 0, 2 and 3
            // become "bys". The clamp keeps the index within the three letters.
            const bool stone = block->Color >= f.amountOfColors;
            column += stone ? 's' : "bry"[std::clamp(block->Color, 0, 2)];
        }
        FinalColumns::columns.push_back(column);
    }
}

void PlayEnding::check() {
    ColumnsController& f = field_;
    if (f.spawner_.overflowing()) {
        if (!f.gameover) {
            noteFinalColumns();
            engine::EventLog::emit("gameover", {{"reason", "overflow"}, {"score", f.score}});
            HapticSetting::playOver();
            // The play is over: its best goes to disk now, not at the end of the interval.
            engine::Prefs::writeNow();
        }
        f.gameover = true;
        auto& sprite = f.Goal->child(0).requireComponent<engine::SpriteRenderer>();
        // Each call covers a share of what remains, so alpha nears 0 without reaching it and is
        // snapped there once under 0.1. At 60 frames a second the share is 5/60, and alpha falls
        // from 1 to under 0.1 in 27 calls.
        sprite.color = engine::Mathf::lerp(sprite.color, engine::Color{1.0f, 1.0f, 1.0f, 0.0f},
                                           5.0f * float(engine::Time::deltaTime()));
        if (sprite.color.a < 0.1f) {
            sprite.color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
            // Alpha stays under the limit from here on, so this flag keeps the burst and the
            // delayed exit from starting again on the next frame.
            if (!f.particlesPlayed) {
                MotionSetting::playBurst(f.Goal->child(1).requireComponent<engine::ParticleSystem>());
                f.particlesPlayed = true;
                f.startRoutine(leaveAfterBurst());
            }
        }
    }
    if (f.gameover) return;
    if (f.spawner_.countdownSpent() && f.spawner_.stopped()) {
        f.gameover = true;
        noteFinalColumns();
        engine::EventLog::emit("gameover", {{"reason", "countdown"}, {"score", f.score}});
        HapticSetting::playOver();
        engine::Prefs::writeNow();
        storeScoreAndLeave();
    }
}

engine::Routine PlayEnding::leaveAfterBurst() {
    co_await engine::waitSeconds(1);
    storeScoreAndLeave();
}

void PlayEnding::storeScoreAndLeave() {
    const std::string value = std::to_string(field_.score);
    // A play replayed in place after an earlier end already stored "score"; the
    // set refuses a second add, so the results show the latest play by replacing it.
    GameManager& manager = *field_.gameManager;
    ParamSet* parameters = manager.getParams();
    if (parameters && parameters->count("score")) (*parameters)["score"] = value;
    else manager.setParam("score", value);
    manager.LoadLevel("GameOver");
}

}  // namespace huedrop
