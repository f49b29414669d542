#pragma once

#include "engine/time/Routine.h"

namespace huedrop {

class ColumnsController;

/// The counters of a play field: an endless play's score and best, a finite
/// level's countdown and breaks, each change logged as an event.
class PlayScoring {
public:
    explicit PlayScoring(ColumnsController& field) : field_(field) {}

    /// A break (`broke`) or a spawn's second gone by: scores, counts down and keeps a new best.
    void add(bool broke);
    /// A second after a spawn, counts it (the routine each spawn starts).
    engine::Routine countAfterSpawn();
    /// Sets the score; a change is logged.
    void setScore(int value);
    /// Sets the countdown; a change is logged.
    void setCountdown(int value);

private:
    ColumnsController& field_;
};

}  // namespace huedrop
