#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

/// How an effect emits: a continuous stream (trail) or one burst.
struct ParticleSettings {
    bool looping = false;      // emits continuously while playing
    float rate = 30.0f;        // particles per second while looping
    int burstCount = 24;       // particles at once when a burst plays
    float lifetime = 0.6f;     // seconds
    float speed = 8.0f;        // world units per second
    float size = 1.0f;         // world units
    float gravity = 0.0f;      // world units per second squared, along -y
    bool playOnAwake = false;
};

/// A CPU particle effect. play() starts it (a burst emits at once), stop()
/// ends emission; particles alive keep going until their lifetime ends.
class ParticleSystem final : public Component {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        Color color;
    };

    ParticleSettings settings;
    Color startColor = Color::white();

    void play() { play(1.0f, 1.0f); }
    /// A softer (or stronger) burst than the settings say: count times as many
    /// particles (at least one) at speed times their speed. A stream ignores both.
    void play(float count, float speed);
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }
    /// Advances the particles by dt seconds of game time (the renderer calls it each frame).
    void simulate(float dt);
    void hashDrawn(DrawHash& hash) const override;
    const std::vector<Particle>& particles() const {
        if (!bursts_.empty()) makeBursts();
        return particles_;
    }

private:
    // A burst as it was played: its particles are made when first looked at or
    // moved, from the draws it was given when played, so they come out the same.
    // Nothing looks at them in a run without a window, where bursts come several
    // times a second and their particles would pile up until their object goes.
    struct Burst {
        std::uint64_t firstDraw;  // the number of the generator draw its first particle takes
        int count;
        glm::vec3 origin;
        float speed;
        float speedScale;
        float lifetime;
        Color color;
    };
    void emit(int count, float speedScale = 1.0f);
    void makeBursts() const;
    bool playing_ = false;
    int playCount_ = 0;
    float emitDebt_ = 0;
    mutable std::vector<Particle> particles_;
    mutable std::vector<Burst> bursts_;
};

}  // namespace engine
