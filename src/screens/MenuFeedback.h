#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/ScrollSnap.h"

namespace huedrop {

/// The menu's answers to the player that are not part of choosing a level: a
/// tick when a swipe turns to another world.
class MenuFeedback : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<engine::ScrollSnap> carousel;
    engine::Handle<engine::AudioSource> pageAudio;

    void update() override;

private:
    bool wasDragging_ = false;
};

}  // namespace huedrop
