// Whole plays with the physics world doing the landings.
#include "PlayFixture.h"

#include "engine/app/Engine.h"
#include "engine/time/Clock.h"
#include "shell/GameManager.h"

#include <cmath>

namespace huedrop::test {
namespace {

class RealPhysics : public PlayTest {
public:
    /// Every landed block of every column sits on the one below it (or the floor): none sank into or passed through another.
    void expectStacked() {
        for (int c = 0; c < columns().amountOfColumns; ++c) {
            int i = 0;
            for (auto& r : list(c)) {
                if (!r->Type || !landed(*r->Type)) continue;
                ASSERT_NEAR(r->Type->position().y, 4.0f + 8.0f * float(i), 0.6f)
                    << "column " << c << " block " << i << " at gravity " << columns().gravity;
                ++i;
            }
        }
    }
};

TEST_F(RealPhysics, AFiniteLevelPlaysToTheResultsWithoutTaps) {
    start("0100");
    ASSERT_TRUE(h->runUntil([&] { return h->scene().name() == "GameOver"; }, 60.0));
    EXPECT_EQ(h->events("spawn").size(), 9u);
    EXPECT_EQ(h->events("land").size(), 9u);
    ASSERT_EQ(h->events("gameover").size(), 1u);
    EXPECT_EQ(h->events("gameover")[0]["reason"], "countdown");
    EXPECT_EQ(GameManager::levelParameters->at("score"), std::to_string(h->events("break").size()));
    EXPECT_EQ(h->errorCount(), 0);
}

TEST_F(RealPhysics, AFallingBlockFallsWithTwiceTheGlobalGravity) {
    start("0000");
    engine::GameObject& block = newest(0);
    const float g = engine::Physics::gravity().y;
    const long long steps = engine::Engine::loop().physicsSteps();
    h->frames(12);
    ASSERT_FALSE(landed(block));
    const float t = float(engine::Engine::loop().physicsSteps() - steps) * 0.02f;
    EXPECT_NEAR(block.requireComponent<engine::Rigidbody>().velocity().y / (2.0f * g * t), 1.0f, 0.08f);
}

// At the strongest gravity the game reaches (base -1000, random part down to -300,
// doubled by the extra force) blocks still stop on the surface they hit.
TEST_F(RealPhysics, NoBlockPassesThroughAnotherOrTheFloorAtTheHighestGravity) {
    for (const char* level : {"0310", "0010"}) {
        start(level);
        columns().gravity = -1000.0f;
        std::size_t lands = 0;
        while (!columns().gameover && engine::Time::time() < 90.0) {
            h->frame();
            if (h->events("land").size() != lands) {
                lands = h->events("land").size();
                expectStacked();
                if (HasFatalFailure()) return;
            }
        }
        EXPECT_TRUE(columns().gameover) << level;
        EXPECT_GT(lands, 20u) << level;
        const auto spawns = h->events("spawn");
        for (std::size_t i = std::size_t(columns().amountOfColumns); i < spawns.size(); ++i)
            EXPECT_LE(spawns[i]["gravity"].get<float>(), -990.0f);
        EXPECT_EQ(h->errorCount(), 0) << level;
    }
}

}  // namespace
}  // namespace huedrop::test
