#pragma once

#include "engine/time/Routine.h"

namespace huedrop {

class ColumnsController;

/// The end of a play: a column over the limit (the goal marker fades, bursts,
/// and the results follow a second later) or a finite level's countdown spent.
class PlayEnding {
public:
    explicit PlayEnding(ColumnsController& field) : field_(field) {}

    /// The per-frame check; once over, drives the overflow's fade and burst.
    void check();
    /// Stores the play's score in the current set and starts the change to the results.
    void storeScoreAndLeave();

private:
    ColumnsController& field_;

    void noteFinalColumns();
    engine::Routine leaveAfterBurst();
};

}  // namespace huedrop
