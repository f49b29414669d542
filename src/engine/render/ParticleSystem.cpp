#include "engine/render/ParticleSystem.h"

#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleSystem::play(float count, float speed) {
    playing_ = true;
    ++playCount_;
    if (!settings.looping) {
        const float wanted = float(settings.burstCount) * std::max(count, 0.0f);
        const int n = settings.burstCount <= 0 ? 0 : std::max(1, int(std::lround(wanted)));
        emit(n, std::max(speed, 0.0f));
        playing_ = false;
    }
}

void ParticleSystem::emit(int count, float speedScale) {
    // Particle look is cosmetic: draw from a private generator so that effects
    // never shift the game's own random sequence.
    static std::uint32_t state = 0x9e3779b9u;
    auto next = [] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xffffff) / float(0xffffff) * 2.0f - 1.0f;
    };
    const glm::vec3 origin = gameObject().position();
    // A burst arrives whole: one allocation for it, not one per doubling.
    if (count > 0 && particles_.size() + std::size_t(count) > particles_.capacity())
        particles_.reserve(std::max(particles_.size() + std::size_t(count), 2 * particles_.capacity()));
    for (int i = 0; i < count; ++i) {
        glm::vec3 dir{next(), next(), next() * 0.3f};
        if (glm::length(dir) < 1e-3f) dir = {0, 1, 0};
        dir = glm::normalize(dir);
        float life = settings.lifetime * (0.7f + 0.3f * (next() + 1) * 0.5f);
        particles_.push_back({origin, dir * settings.speed * speedScale, 0.0f, life, startColor});
    }
}

void ParticleSystem::simulate(float dt) {
    if (playing_ && settings.looping) {
        emitDebt_ += settings.rate * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= n;
        emit(n);
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= settings.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace engine
