#include "play/BlockLook.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "play/BlockController.h"
#include "play/MotionSetting.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace huedrop {

namespace {
std::optional<engine::Color> colorOf(const engine::MaterialRef& material) {
    if (!material) return std::nullopt;
    return material->color;
}
}  // namespace

float BlockLook::squashAt(float t) const {
    if (t < 0 || t >= squashSeconds) return 1.0f;
    // Down fast, back up past rest, and settle: a damped bounce.
    const float u = t / squashSeconds;
    return 1.0f - squashDepth * std::cos(u * 3.14159265f * 1.5f) * (1.0f - u) * (1.0f - u);
}

float BlockLook::pulseAt(float t) const {
    if (t < 0 || t >= pulseSeconds) return 1.0f;
    return 1.0f + pulseSize * std::sin(t / pulseSeconds * 3.14159265f);
}

void BlockLook::update() {
    engine::GameObject& block = gameObject();
    if (!mesh_ || !controller_) {
        mesh_ = block.getComponent<engine::MeshRenderer>();
        controller_ = block.getComponent<BlockController>();
        if (!mesh_ || !controller_) return;
    }
    engine::MeshRenderer* mesh = mesh_;
    const BlockController* controller = controller_;
    const float dt = float(engine::Time::deltaTime());

    if (!seen_) {
        // The spawn paints the block before its first frame: that is no tap.
        seen_ = true;
        material_ = mesh->material;
        landed_ = controller->collided;
    }
    if (controller->collided && !landed_) {
        landed_ = true;
        sinceLanding_ = 0.0f;
        sincePulse_ = -1.0f;
        if (block.childCount() > 3)
            if (auto* dust = block.child(3).getComponent<engine::ParticleSystem>()) MotionSetting::playBurst(*dust);
    } else if (!landed_ && colorOf(mesh->material) != colorOf(material_)) {
        // A new colour is a tap; the same colour with or without its glyph is not.
        sincePulse_ = 0.0f;
    }
    // Kept only to tell a tap's new colour: taken again only once it changed, as
    // a copy of the reference costs two atomic counts every frame of a falling block.
    if (material_ != mesh->material) material_ = mesh->material;
    const bool resting = landed_ && sinceLanding_ < 0;

    glm::vec3 scale{1.0f};
    glm::vec3 offset{0.0f};
    if (sinceLanding_ >= 0) {
        const float h = squashAt(sinceLanding_);
        // Flatter and wider by the same volume, standing on its own bottom edge.
        scale = {1.0f / std::sqrt(h), h, 1.0f / std::sqrt(h)};
        offset = {0.0f, -0.5f * (1.0f - h), 0.0f};
        sinceLanding_ += dt;
        if (sinceLanding_ >= squashSeconds) sinceLanding_ = -1.0f;
    } else if (sincePulse_ >= 0) {
        scale = glm::vec3(pulseAt(sincePulse_));
        sincePulse_ += dt;
        if (sincePulse_ >= pulseSeconds) sincePulse_ = -1.0f;
    }
    mesh->drawScale = scale;
    mesh->drawOffset = offset;
    // A landed block never swells again: once its squash is over, its picture
    // rests as just written, and each landed block would cost a step every frame
    // (and a look in the scene's walk of per-frame steps).
    if (resting) {
        enabled = false;
        pauseUpdates();
    }
}

}  // namespace huedrop
