#pragma once

namespace huedrop {

class ColumnsController;

/// The break rule of a play field: three landed blocks of one colour in a row of
/// a column break, score and leave the column.
class BreakFinder {
public:
    explicit BreakFinder(ColumnsController& field) : field_(field) {}

    /// Breaks every three of one colour landed in `column`; one buzz however many broke.
    void breakThrees(int column);
    /// Takes `amount` blocks from `index` up out of `column`; stops with a warning at an index the column lacks.
    void remove(int column, int index, int amount);

private:
    ColumnsController& field_;
};

}  // namespace huedrop
