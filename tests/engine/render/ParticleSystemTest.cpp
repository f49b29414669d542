// A burst played softer or stronger than its settings: the count and the
// speed scale, a burst never shrinks to nothing, and a stream is left alone.
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

float fastest(const ParticleSystem& effect) {
    float v = 0.0f;
    for (const auto& p : effect.particles()) v = std::max(v, glm::length(p.velocity));
    return v;
}

TEST(ParticleSystemTest, ASofterBurstHasFewerAndSlowerParticles) {
    struct Case {
        float count, speed;
        int expected;
    };
    for (const Case& c : {Case{1.0f, 1.0f, 40}, Case{0.25f, 0.5f, 10}, Case{0.001f, 0.5f, 1}, Case{-3.0f, 1.0f, 1}}) {
        Scene scene("Bursts");
        auto& effect = scene.createObject("Burst").addComponent<ParticleSystem>();
        effect.settings.burstCount = 40;
        effect.settings.speed = 8.0f;
        effect.play(c.count, c.speed);
        EXPECT_EQ(int(effect.particles().size()), c.expected) << c.count;
        EXPECT_NEAR(fastest(effect), 8.0f * c.speed, 1e-4f) << c.count;
        EXPECT_EQ(effect.playCount(), 1);
    }
}

TEST(ParticleSystemTest, AnEmptyBurstStaysEmptyAndAStreamIgnoresTheScale) {
    Scene scene("Bursts");
    auto& none = scene.createObject("None").addComponent<ParticleSystem>();
    none.settings.burstCount = 0;
    none.play(0.5f, 0.5f);
    EXPECT_TRUE(none.particles().empty());
    auto& stream = scene.createObject("Stream").addComponent<ParticleSystem>();
    stream.settings.looping = true;
    stream.play(0.1f, 0.1f);
    EXPECT_TRUE(stream.isPlaying());
    EXPECT_TRUE(stream.particles().empty()) << "a stream emits as it runs, not at once";
}

// A burst's particles are what it was played with, however the effect has
// changed by the time they are first looked at.
TEST(ParticleSystemTest, ABurstKeepsWhereAndHowItWasPlayed) {
    Scene scene("Bursts");
    GameObject& object = scene.createObject("Burst");
    object.setPosition({1.0f, 2.0f, 3.0f});
    auto& effect = object.addComponent<ParticleSystem>();
    effect.settings.burstCount = 30;
    effect.settings.speed = 8.0f;
    effect.settings.lifetime = 0.5f;
    effect.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    effect.play(1.0f, 0.5f);
    object.setPosition({9.0f, 9.0f, 9.0f});
    effect.settings.speed = 100.0f;
    effect.settings.lifetime = 9.0f;
    effect.startColor = {0.0f, 0.0f, 1.0f, 1.0f};
    effect.play(0.5f, 1.0f);

    const auto& particles = effect.particles();
    ASSERT_EQ(particles.size(), 45u);
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const bool first = i < 30;
        const auto& p = particles[i];
        EXPECT_EQ(p.position, first ? glm::vec3(1.0f, 2.0f, 3.0f) : glm::vec3(9.0f)) << i;
        EXPECT_NEAR(glm::length(p.velocity), first ? 4.0f : 100.0f, 1e-3f) << i;
        EXPECT_GE(p.lifetime, first ? 0.35f : 6.3f) << i;
        EXPECT_LE(p.lifetime, first ? 0.5f : 9.0f) << i;
        EXPECT_EQ(p.color.b, first ? 0.0f : 1.0f) << i;
        EXPECT_EQ(p.age, 0.0f) << i;
    }
    // Two bursts draw apart: no particle of the second repeats one of the first.
    EXPECT_NE(glm::normalize(particles[0].velocity), glm::normalize(particles[30].velocity));
    effect.simulate(0.1f);
    EXPECT_EQ(effect.particles().size(), 45u);
    EXPECT_NEAR(effect.particles()[0].age, 0.1f, 1e-6f);
}

}  // namespace
}  // namespace engine
