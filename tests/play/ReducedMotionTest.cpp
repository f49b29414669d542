// Less motion for a player who asks for it ("reducedMotion" = 1): the camera
// stays put at a landing, bursts are fewer and slower, and what pulses in
// play (the danger glows, the tap hints) holds steady instead.
#include "PlayFixture.h"

#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "play/CameraShake.h"
#include "play/DangerWarning.h"
#include "shell/RecordKeys.h"

#include <algorithm>
#include <set>
#include <vector>

namespace huedrop::test {
namespace {

const std::map<std::string, int> calm{{RecordKeys::reducedMotion, 1}};

class ReducedMotion : public PlayTest {
public:
    engine::GameObject& camera() const { return h->object("Camera"); }
    static float fastest(const engine::ParticleSystem& effect) {
        float v = 0.0f;
        for (const auto& p : effect.particles()) v = std::max(v, glm::length(p.velocity));
        return v;
    }
};

TEST_F(ReducedMotion, ALandingLeavesTheCameraWhereItIs) {
    struct Case {
        std::map<std::string, int> records;
        bool shakes;
    };
    for (const Case& c : {Case{{}, true}, Case{calm, false}, Case{{{RecordKeys::reducedMotion, 0}}, true}}) {
        start("0000", c.records);
        h->frame();
        const glm::vec3 home = camera().position();
        landAs(0, 0);
        int off = camera().position() != home;
        for (int f = 0; f < 10; ++f) {
            h->frame();
            off += camera().position() != home;
        }
        if (c.shakes) EXPECT_GE(off, 5) << "without the setting a landing shakes";
        else EXPECT_EQ(off, 0) << "a shake offset with reduced motion on";
        EXPECT_EQ(camera().position(), home);
    }
}

TEST_F(ReducedMotion, TurnedOnDuringAShakeTheCameraGoesHomeAtOnce) {
    start("0000");
    h->frame();
    const glm::vec3 home = camera().position();
    landAs(0, 0);
    ASSERT_NE(camera().position(), home);
    engine::Prefs::setInt(RecordKeys::reducedMotion, 1);
    for (int f = 0; f < 8; ++f) {
        h->frame();
        EXPECT_EQ(camera().position(), home) << "frame " << f;
    }
}

TEST_F(ReducedMotion, TheShakeStillDrawsItsRandomNumbersSoTheNextSpawnsStayTheSame) {
    auto spawnsAfterALanding = [&](const std::map<std::string, int>& records) {
        start("0100", records);
        h->frame();
        landAs(0, 0);
        h->frames(10);
        return h->events("spawn");
    };
    const auto moving = spawnsAfterALanding({}), still = spawnsAfterALanding(calm);
    ASSERT_GT(moving.size(), 3u);
    EXPECT_EQ(moving, still);
}

TEST_F(ReducedMotion, BurstsAreFewerAndSlower) {
    // A landing's burst and dust, and a break's sparkle, with and without the setting.
    struct Burst {
        int count = 0;
        float speed = 0;
    };
    auto bursts = [&](const std::map<std::string, int>& records) {
        start("0003", records);
        h->frame();
        landAs(0, 0);
        h->frame();  // the next block is seen falling before it lands
        engine::GameObject& second = newest(0);
        landAs(0, 0);
        h->frame();  // the dust goes up in the block's next frame
        std::vector<Burst> out;
        for (int child : {1, 3}) {
            const auto& effect = second.child(child).requireComponent<engine::ParticleSystem>();
            out.push_back({int(effect.particles().size()), fastest(effect)});
        }
        engine::GameObject& third = newest(0);
        landAs(0, 0);  // three of a colour: they break
        h->frame();
        const auto& sparkle = third.child(2).requireComponent<engine::ParticleSystem>();
        out.push_back({int(sparkle.particles().size()), fastest(sparkle)});
        return out;
    };
    const std::vector<Burst> full = bursts({}), soft = bursts(calm);
    ASSERT_EQ(full.size(), soft.size());
    const char* names[] = {"landing", "dust", "break"};
    for (std::size_t i = 0; i < full.size(); ++i) {
        ASSERT_GT(full[i].count, 0) << names[i];
        EXPECT_GT(soft[i].count, 0) << names[i] << ": softer, not gone";
        EXPECT_LE(soft[i].count, full[i].count / 2) << names[i];
        EXPECT_LT(soft[i].speed, full[i].speed * 0.7f) << names[i];
    }
}

TEST_F(ReducedMotion, TheDangerGlowsHoldSteadyInsteadOfPulsing) {
    for (bool reduced : {false, true}) {
        start("0006", reduced ? calm : std::map<std::string, int>{});  // two colours: alternate them so nothing breaks
        auto& warning = h->component<DangerWarning>("Warning");
        for (int k = 0; k < 10; ++k) landAs(0, k % 2);
        std::set<float> glow, line;
        // A third of a second: less than the next block takes to land, more than half a throb.
        for (int f = 0; f < 20; ++f) {
            h->frame();
            glow.insert(warning.glows.at(0)->color.a);
            line.insert(warning.lineGlow->color.a);
        }
        ASSERT_FALSE(columns().gameover);
        EXPECT_GT(*glow.begin(), 0.0f) << "the column near twelve is lit either way";
        if (reduced) {
            EXPECT_EQ(glow.size(), 1u) << "the glow changed while it should hold";
            EXPECT_EQ(line.size(), 1u);
        } else {
            EXPECT_GT(*glow.rbegin() - *glow.begin(), 0.1f) << "without the setting it throbs";
        }
    }
}

TEST_F(ReducedMotion, TheTapHintsShowSteadyThenFadeAsBefore) {
    start("0000", calm);
    auto& hints = h->component<engine::CanvasGroup>("Canvas/twoColumnsUI/Hints");
    for (int f = 0; f < 100; ++f) {
        h->frame();
        EXPECT_EQ(hints.alpha, 1.0f) << "frame " << f;
    }
    ASSERT_TRUE(h->runUntil([&] { return columns().fadeIcons; }, 3.0)) << "the hints still give way after two seconds";
    h->frames(60);
    EXPECT_LT(hints.alpha, 1.0f);
}

}  // namespace
}  // namespace huedrop::test
