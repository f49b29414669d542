#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "play/ColumnsController.h"
#include "shell/GameManager.h"

namespace huedrop {

/// Lets the play field's music die away when play ends or a scene change
/// begins, instead of stopping dead when the scene goes. The music's own
/// fade-in (a setting of its source) brings it in at the start.
class MusicFade : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<ColumnsController> columns;
    engine::Handle<GameManager> gameManager;
    engine::Handle<engine::AudioSource> music;
    float seconds = 0.9f;

    void update() override;

private:
    bool faded_ = false;
};

}  // namespace huedrop
