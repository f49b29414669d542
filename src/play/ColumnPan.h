#pragma once

namespace huedrop {

/// Where in the stereo field a column's sounds sit: the outer columns halfway
/// to each side, never hard left or right (a player in headphones hears the
/// board as it is laid out, not split in two).
inline float columnPan(int column, int columns) {
    if (columns < 2 || column < 0 || column >= columns) return 0.0f;
    return -0.5f + float(column) / float(columns - 1);
}

}  // namespace huedrop
