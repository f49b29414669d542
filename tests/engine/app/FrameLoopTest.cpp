#include "support/engine/EngineFixture.h"

#include "engine/scene/Behaviour.h"
#include "engine/time/Clock.h"

namespace engine::test {
namespace {

class StepCounter : public Behaviour {
public:
    int fixed = 0;
    void fixedUpdate() override { ++fixed; }
};

struct StepCase {
    int frames;
    double frameSeconds;
    double timeScale;
    int steps;
};
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.frames << " frames of " << c.frameSeconds << " s at time scale " << c.timeScale;
}

class FixedStepTest : public EngineFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepTest, PhysicsStepsFollowGameTime) {
    const StepCase c = GetParam();
    StepCounter* counter = nullptr;
    loadScene([&](Scene& s) { counter = &s.createObject("c").addComponent<StepCounter>(); });
    Time::setTimeScale(c.timeScale);
    frames(c.frames, c.frameSeconds);
    EXPECT_EQ(counter->fixed, c.steps);
    EXPECT_EQ(Engine::loop().physicsSteps(), c.steps);
}

INSTANTIATE_TEST_SUITE_P(Frames, FixedStepTest,
                         ::testing::Values(StepCase{60, 1.0 / 60, 1.0, 50},   // a second of frames
                                           StepCase{60, 1.0 / 60, 0.0, 0},    // paused: none at all
                                           StepCase{120, 1.0 / 120, 1.0, 50},
                                           StepCase{1, 5.0, 1.0, 16}));       // a stall is capped at 1/3 s

class Quitter : public Behaviour {
public:
    void update() override { gameObject().scene().destroy(gameObject()); }
};

TEST_F(FixedStepTest, ASceneChangeHappensAtTheEndOfTheFrameAndTheNewSceneIsSetUpBeforeItsFirstFrame) {
    int setUps = 0;
    class SetUpCounter : public Behaviour {
    public:
        int* count = nullptr;
        void start() override { ++*count; }
    };
    loadScene([](Scene& s) { s.createObject("old"); });
    SceneManager::current().registerScene("Next", [&](Scene& s) {
        s.createObject("new").addComponent<SetUpCounter>().count = &setUps;
    });
    SceneManager::current().loadScene("Next");
    EXPECT_EQ(SceneManager::current().activeScene()->name(), "Test") << "nothing changes before the frame ends";
    frame();
    EXPECT_EQ(SceneManager::current().activeScene()->name(), "Next");
    EXPECT_EQ(setUps, 1);
    EXPECT_DOUBLE_EQ(Time::timeSinceLevelLoad(), 0.0);
    EXPECT_THROW(SceneManager::current().loadScene("Nowhere"), std::invalid_argument);
}

}  // namespace
}  // namespace engine::test
