#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

#include <glm/glm.hpp>

namespace huedrop {

/// The landing shake of the camera object.
class CameraShake : public engine::Behaviour {
public:
    /// A routine (not yet running) that jitters the camera by up to `magnitude`
    /// in x and y every frame for `duration` seconds of frame time, then puts it
    /// back where it was when the routine began. While the game clock stands the
    /// camera rests there and the shake waits. With reduced motion on, the camera
    /// stays where it was (the shake still takes its random draws and its time).
    /// The caller runs it with startRoutine.
    engine::Routine Shake(float duration, float magnitude);
    /// Puts the camera at `position` now and makes it the place a running shake
    /// goes back to (a new framing after the screen turned).
    void moveHome(glm::vec3 position);

private:
    glm::vec3 home_{0.0f};
    int homeMoves_ = 0;  // a shake that began before the latest move takes its home from it
};

}  // namespace huedrop
