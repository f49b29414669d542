#include "screens/MenuFeedback.h"

namespace huedrop {

void MenuFeedback::update() {
    if (!carousel) return;
    const bool dragging = carousel->dragging();
    // At the release, where the swipe decides: the carousel turning to the
    // stored world as the menu opens is not the player's doing and stays quiet.
    if (wasDragging_ && !dragging && carousel->targetPanel() != carousel->currentPanel() && pageAudio) pageAudio->play();
    wasDragging_ = dragging;
}

}  // namespace huedrop
