/*
 * Counts paused, untouched frames in a row and reports a still picture from the 31st on; input or
 * running time restarts the count.
 */
#include "app/StillScreen.h"

#include "engine/input/Input.h"

namespace huedrop::app {

bool StillScreen::unchanged(double timeScale, const engine::Input& input) {
    const bool touched = input.pointerDown() || input.pointerUp() || input.pointerHeld() || input.backPressed() ||
                         input.focusLost();
    stillFrames_ = (timeScale == 0.0 && !touched) ? stillFrames_ + 1 : 0;
    return stillFrames_ > settleFrames;
}

}  // namespace huedrop::app
