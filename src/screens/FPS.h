#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"
#include "engine/ui/Text.h"

namespace huedrop {

/// The frame counter: every half second of game time, the frames per real
/// second since the last measurement, rounded to the nearest integer (a half to even).
class FPS : public engine::Behaviour {
public:
    engine::Handle<engine::Text> txtFps;  // scene setting
    const float frequency = 0.5f;
    int FramesPerSec = 0;

    /// Starts the measuring routine, which runs as long as the object exists.
    void start() override;
    engine::Routine calculateFPS();
};

}  // namespace huedrop
