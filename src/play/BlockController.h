#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/time/Routine.h"

namespace huedrop {

/// A block or stone in play: falls with an extra push, lands once on the
/// ground or a block (freezing and reporting to "Columns"), and when removed
/// hides, bursts and is destroyed one second later.
class BlockController final : public engine::Behaviour {
public:
    engine::Handle<engine::AudioSource> collisionAudio;
    engine::AudioClipRef clip1;  // the landing sound, set on the template
    int column = 0;
    bool collided = false;
    bool particlesPlayed = false;

    /// Adds the block's own sound source with the landing clip.
    void start() override;
    /// Once removed: hide, play the break burst, destroy one second of game time later.
    void update() override;
    /// While falling: adds the vertical global gravity again as a continuous force.
    void fixedUpdate() override;
    /// The first contact with a "Block" or "Ground" object lands the block.
    void onCollisionEnter(engine::GameObject& other) override;

    /// Marks the block for removal: its next frame hides it.
    void Remove() {
        remove = true;
        resumeUpdates();
    }
    bool removed() const { return remove; }

private:
    // Set only through Remove(), which wakes the per-frame step that hides the block.
    bool remove = false;
    engine::Routine WaitForDestroy();
};

}  // namespace huedrop
