#include "play/CameraShake.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"

namespace huedrop {

engine::Routine CameraShake::Shake(float duration, float magnitude) {
    // The routine runs on another behaviour; the handle ends it quietly if the camera goes first.
    engine::Handle<engine::GameObject> camera = gameObject().handle();
    const glm::vec3 saved = camera->position();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        const float dx = engine::Random::range(-1.0f, 1.0f) * magnitude;
        const float dy = engine::Random::range(-1.0f, 1.0f) * magnitude;
        camera->setLocalPosition({saved.x + dx, saved.y + dy, saved.z});
        elapsed += float(engine::Time::deltaTime());
        co_await engine::nextFrame();
        if (!camera) co_return;
    }
    camera->setLocalPosition(saved);
}

}  // namespace huedrop
