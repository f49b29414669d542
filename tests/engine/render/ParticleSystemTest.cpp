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

}  // namespace
}  // namespace engine
