#include "play/PlaySettingsReaction.h"

#include "engine/audio/AudioSource.h"

namespace huedrop {

void PlaySettingsReaction::operator()(Settings::Switch which, bool on) const {
    ColumnsController* controller = columns.get();
    if (!controller) return;
    // The blocks in play change look at once; the field would follow the record by the next frame.
    if (which == Settings::Switch::Glyphs)
        if (GlyphSetting* setting = glyphs.get()) setting->apply(on);
    if (which == Settings::Switch::Music) {
        // Kept as the play's own value too: an in-place restart plays the music by it.
        controller->music = on ? 1 : 0;
        if (engine::AudioSource* music = controller->BGM.get()) {
            if (!on) music->stop();
            else if (!music->isPlaying()) music->play();
        }
    }
    // Reduced motion and the sound effects are read where they matter, as each
    // shake, burst, glow and sound begins.
}

std::function<void(Settings::Switch, bool)> PlaySettingsReaction::callback() const {
    return [reaction = *this](Settings::Switch which, bool on) { reaction(which, on); };
}

}  // namespace huedrop
