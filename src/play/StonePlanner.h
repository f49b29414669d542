#pragma once

#include <memory>
#include <vector>

namespace huedrop {

/// Where a finite level's grey stones come: drawn once per play from the level's
/// countdown, columns and stones per column.
class StonePlanner {
public:
    /// One planned stone.
    struct Stone {
        int Column = 0;  // 0 .. amountOfColumns - 1
        int Number = 0;  // column spawn count (from 1) at which the stone comes
    };
    using Plan = std::vector<std::shared_ptr<Stone>>;

    /// Draws a plan: amountOfStones distinct slots per column, sorted and shifted
    /// (fewer when a column has fewer slots, with a warning).
    static Plan draw(int originalCountdown, int amountOfColumns, int amountOfStones);
    /// Sorts a drawn plan (stored as 4 x slot) by column, then slot, and turns each
    /// stored number into the column spawn count at which the stone comes (3h + j).
    static void order(Plan& plan);
};

}  // namespace huedrop
