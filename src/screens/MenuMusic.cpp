#include "screens/MenuMusic.h"

#include "shell/Settings.h"

namespace huedrop {

void MenuMusic::update() {
    if (!music || leaving_) return;
    if (gameManager && gameManager->sceneChangeBegun()) {
        leaving_ = true;
        if (music->isPlaying()) music->fadeOut(fadeSeconds);
        return;
    }
    if (!Settings::isOn(Settings::Switch::Music)) {
        if (music->isPlaying()) music->fadeOut(switchOffSeconds);
        return;
    }
    if (music->isPlaying()) return;
    // The first frame goes to the screen first: a clip made here would hold it up.
    if (++frames_ < 2) return;
    if (!music->clip && clipIfReady) music->clip = clipIfReady();
    if (music->clip) music->play();
}

}  // namespace huedrop
