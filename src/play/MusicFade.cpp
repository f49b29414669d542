#include "play/MusicFade.h"

namespace huedrop {

void MusicFade::update() {
    if (!columns || !gameManager || !music) return;
    const bool ending = columns->gameover || gameManager->sceneChangeBegun();
    if (ending && !faded_) music->fadeOut(seconds);
    // An in-place restart plays the music again: the next end fades it too.
    faded_ = ending;
}

}  // namespace huedrop
