#pragma once

#include "engine/scene/Handle.h"
#include "engine/ui/EventSystem.h"

namespace huedrop {

class ColumnsController;

/// The taps of a play field: each press on a column's strip (not on a button)
/// cycles the colour of that column's falling block.
class ColumnTaps {
public:
    explicit ColumnTaps(ColumnsController& field) : field_(field) {}

    /// Reads this frame's presses; nothing while the game is paused.
    void read();
    /// Cycles the colour of the falling blocks of `column`; stones keep theirs.
    void toggle(int column);
    /// Paints block `block` of `column` in its listed colour; an index it does not hold is refused with a warning.
    void paint(int column, int block);

private:
    ColumnsController& field_;
    engine::Handle<engine::EventSystem> eventSystem_;  // looked up once: taps are read every frame
};

}  // namespace huedrop
