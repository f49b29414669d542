/*
 * Turns played effects into moving particles in two stages. A burst, or a stream's share of a
 * frame, is first queued as a record with its own reserved range of random draws; the particles
 * are made from it once simulate moves them or particles() reads them. The record copies position,
 * speed, lifetime and colour when emitted, so later changes to the settings leave it alone.
 * Effects share one generator, so the order of emit calls decides which draws each gets.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/DrawHash.h"
#include "engine/render/ParticleDraws.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleSystem::play(float count, float speed) {
    playing_ = true;
    ++playCount_;
    if (!settings.looping) {
        const float wanted = float(settings.burstCount) * std::max(count, 0.0f);
        // At least one particle unless burstCount itself is zero or less: 24 times 0.01 rounds to
        // 0 and becomes 1.
        const int n = settings.burstCount <= 0 ? 0 : std::max(1, int(std::lround(wanted)));
        emit(n, std::max(speed, 0.0f));
        playing_ = false;
    }
}

namespace {

// Particle look is cosmetic: drawn from a private generator so that effects
// never shift the game's own random sequence.
ParticleDraws draws(0x9e3779b9u);

// Every particle takes this many draws, whatever they come to.
constexpr int drawsPerParticle = 4;

}  // namespace

void ParticleSystem::emit(int count, float speedScale) {
    if (count <= 0) return;
    const std::uint64_t firstDraw = draws.take(std::uint64_t(count) * drawsPerParticle);
    bursts_.push_back({firstDraw, count, gameObject().position(), settings.speed, speedScale, settings.lifetime, startColor});
}

void ParticleSystem::makeBursts() const {
    std::size_t total = particles_.size();
    for (const Burst& b : bursts_) total += std::size_t(b.count);
    // Growing to at least double keeps many small bursts from reallocating each time.
    if (total > particles_.capacity()) particles_.reserve(std::max(total, 2 * particles_.capacity()));
    for (const Burst& b : bursts_) {
        std::uint32_t state = draws.stateAfter(b.firstDraw);
        auto next = [&state] {
            state = ParticleDraws::step(state);
            return (state & 0xffffff) / float(0xffffff) * 2.0f - 1.0f;
        };
        for (int i = 0; i < b.count; ++i) {
            // Braces evaluate left to right, which fixes which draw becomes x, y and z.
            glm::vec3 dir{next(), next(), next() * 0.3f};
            if (glm::length(dir) < 1e-3f) dir = {0, 1, 0};
            dir = glm::normalize(dir);
            // next() gives -1 to 1, so a life is 0.7 to 1 times the lifetime: 0.42 to 0.6 s for
            // 0.6.
            float life = b.lifetime * (0.7f + 0.3f * (next() + 1) * 0.5f);
            particles_.push_back({b.origin, dir * b.speed * b.speedScale, 0.0f, life, b.color});
        }
    }
    bursts_.clear();
}

void ParticleSystem::simulate(float dt) {
    if (playing_ && settings.looping) {
        // The fraction carries over: at 30 a second and 0.016 s frames the debt grows by 0.48, so
        // the third frame reaches 1.44, emits one and keeps 0.44.
        emitDebt_ += settings.rate * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= n;
        emit(n);
    }
    if (!bursts_.empty()) makeBursts();
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= settings.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::hashDrawn(DrawHash& hash) const {
    hash.add(settings.size);
    hash.add(particles().size());
    for (const Particle& p : particles()) {
        hash.add(p.position);
        hash.add(p.age);
        hash.add(p.lifetime);
        hash.add(p.color);
    }
}

}  // namespace engine
