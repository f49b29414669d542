#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class MeshRenderer;
}

namespace huedrop {

class BlockController;

/// How a block's landing and a tap on it feel, in its picture alone: a squash
/// and a puff of dust as it lands, a quick swell as a tap recolours it. It
/// reads the block's state and writes only the draw scale of its mesh and the
/// dust effect (child 3); the block's transform, body and timing are untouched.
class BlockLook final : public engine::Behaviour {
public:
    float squashSeconds = 0.28f;
    float squashDepth = 0.28f;   // how much flatter it gets at the deepest
    float pulseSeconds = 0.18f;
    float pulseSize = 0.22f;     // how much larger at the peak of a tap's swell

    void update() override;

    /// The picture's height over its resting height, `t` seconds into a landing.
    float squashAt(float t) const;
    /// The picture's size over its resting size, `t` seconds into a tap's swell.
    float pulseAt(float t) const;

private:
    bool seen_ = false;       // the first frame has been looked at
    bool landed_ = false;
    float sinceLanding_ = -1; // < 0: no squash running
    float sincePulse_ = -1;   // < 0: no swell running
    engine::MaterialRef material_;
    // Found on the first frame: components stay on their object for its whole life.
    engine::MeshRenderer* mesh_ = nullptr;
    const BlockController* controller_ = nullptr;
};

}  // namespace huedrop
