#pragma once

namespace huedrop {

class ColumnsController;

/// The spawning and landing rules of a play field: when a column gets its next
/// block, with which colour, height and gravity, and what a landing sets off.
class BlockSpawner {
public:
    explicit BlockSpawner(ColumnsController& field) : field_(field) {}

    /// Gives `column` its next block, unless a column is full, a finite level's
    /// countdown is spent or the column's block is still falling.
    void spawn(int column);
    /// A block of `column` landed: shake, break search, recount, next spawn. Nothing once play has ended.
    void landed(int column);
    /// Counts each column's landed blocks; `checkCollisions` lets every block collide again.
    void recount(bool checkCollisions);
    /// True when no column has a falling block.
    bool stopped() const;
    /// True when the tallest column has reached the level's limit.
    bool overflowing() const;
    /// True when the columns together have spawned the level's countdown.
    bool countdownSpent() const;

private:
    ColumnsController& field_;
};

}  // namespace huedrop
