#include "play/CameraShake.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "shell/Settings.h"

namespace huedrop {

engine::Routine CameraShake::Shake(float duration, float magnitude) {
    // The routine runs on another behaviour; the handle ends it quietly if the camera goes first.
    engine::Handle<engine::GameObject> camera = gameObject().handle();
    glm::vec3 saved = camera->position();
    int movesSeen = homeMoves_;
    float elapsed = 0.0f;
    bool first = true;
    while (elapsed < duration) {
        const float frameTime = float(engine::Time::deltaTime());
        if (movesSeen != homeMoves_) {
            saved = home_;
            movesSeen = homeMoves_;
        }
        // The first pass belongs to the step that began the shake (a landing), whatever the frame time.
        if (first || frameTime > 0.0f) {
            // Drawn whether or not they are used: the game's random sequence,
            // and with it every later spawn, must not depend on the setting.
            float dx = engine::Random::range(-1.0f, 1.0f) * magnitude;
            float dy = engine::Random::range(-1.0f, 1.0f) * magnitude;
            if (Settings::isOn(Settings::Switch::ReducedMotion)) dx = dy = 0.0f;
            camera->setLocalPosition({saved.x + dx, saved.y + dy, saved.z});
            elapsed += frameTime;
        } else {
            // A frame in which the game clock stands (a pause) would never use
            // up the shake: the camera rests at home so that a paused picture
            // stays still, and the shake goes on when the clock does.
            camera->setLocalPosition(saved);
        }
        first = false;
        co_await engine::nextFrame();
        if (!camera) co_return;
    }
    camera->setLocalPosition(movesSeen != homeMoves_ ? home_ : saved);
}

void CameraShake::moveHome(glm::vec3 position) {
    home_ = position;
    ++homeMoves_;
    gameObject().setLocalPosition(position);
}

}  // namespace huedrop
