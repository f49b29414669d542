#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "shell/GameManager.h"

#include <functional>

namespace huedrop {

/// The menu's own track: it plays while the music switch is on (the one record
/// the menu's button and the settings panel both change), stops when it is
/// switched off and dies away as the menu gives way to another scene. Its clip
/// is taken only once it is made, and never in the menu's first frame.
class MenuMusic : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<engine::AudioSource> music;
    engine::Handle<GameManager> gameManager;
    /// The clip when it can be had without waiting; none until then.
    std::function<engine::AudioClipRef()> clipIfReady;
    float fadeSeconds = 0.9f;
    float switchOffSeconds = 0.25f;

    void update() override;

private:
    int frames_ = 0;
    bool leaving_ = false;
};

}  // namespace huedrop
