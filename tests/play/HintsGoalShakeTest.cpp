// Tap hints, the goal marker and the camera shake.
#include "PlayFixture.h"

#include "engine/core/Mathf.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "play/CameraShake.h"

#include <cmath>

namespace huedrop::test {
namespace {

class Effects : public PlayTest {
public:
    engine::CanvasGroup& hints(const char* group) const {
        return h->object(std::string("Canvas/") + group + "/Hints").requireComponent<engine::CanvasGroup>();
    }
    engine::SpriteRenderer& marker() const { return h->object("Goal").child(0).requireComponent<engine::SpriteRenderer>(); }
};

TEST_F(Effects, HintsPulseForTwoSecondsThenFadeForGood) {
    start("0005");  // countdown 42
    for (int c = 0; c < 2; ++c) settle(c);  // nothing lands or spawns, so play goes on for as long as the fade
    engine::CanvasGroup& group = hints("twoColumnsUI");
    while (engine::Time::timeSinceLevelLoad() < 2.0) {
        h->frame();
        ASSERT_FLOAT_EQ(group.alpha, engine::Mathf::pingPong(float(3.0 * engine::Time::time()), 1.0f));
    }
    ASSERT_TRUE(h->runUntil([&] { return columns().fadeIcons; }, 1.0));
    const double fadeFrom = engine::Time::time();
    float previous = group.alpha;
    EXPECT_GT(previous, 0.89f);
    engine::Time::setTimeScale(0);
    h->seconds(1.0);
    EXPECT_EQ(group.alpha, previous) << "paused";
    engine::Time::setTimeScale(1);
    while (group.alpha > 0) {
        h->frame();
        ASSERT_LE(group.alpha, previous) << "the fade never raises the alpha";
        previous = group.alpha;
        ASSERT_LT(engine::Time::time() - fadeFrom, 11.0);
    }
    EXPECT_GT(engine::Time::time() - fadeFrom, 8.5);
    h->seconds(1.0);
    EXPECT_EQ(group.alpha, 0.0f);
}

TEST_F(Effects, GoalMarkerTargetFollowsTheFullestColumn) {
    start("0100");
    const float dt = float(h->frameTime());
    for (int m = 0; m <= 11; ++m) {
        const float target = m < 7 ? 0.0f : float(m) / 12.0f;
        marker().color = engine::Color{1, 1, 1, 0.5f};
        columns().blocksPerColumn = {m / 2, m, 0};
        h->frame();
        EXPECT_NEAR(marker().color.a, 0.5f + (target - 0.5f) * dt, 1e-5) << "m " << m;
        EXPECT_EQ(marker().color.r, 1.0f);
    }
}

TEST_F(Effects, GoalMarkerClosesAbout63PercentOfTheGapInASecond) {
    start("0100");
    marker().color = engine::Color{1, 1, 1, 0};
    h->frame();
    columns().blocksPerColumn = {9, 0, 0};
    // No landings for this second: the column recount would replace the figures.
    for (int c = 0; c < 3; ++c) settle(c);
    for (int f = 0; f < 60; ++f) {
        columns().blocksPerColumn = {9, 0, 0};
        h->frame();
    }
    EXPECT_NEAR(marker().color.a / 0.75f, 1.0f - std::exp(-1.0f), 0.01f);
}

class Shake : public PlayTest {
public:
    engine::GameObject& camera() const { return h->object("Camera"); }
    void shake(float duration, float magnitude) {
        columns().startRoutine(camera().requireComponent<CameraShake>().Shake(duration, magnitude));
    }
};

TEST_F(Shake, JittersInXAndYWithinTheMagnitudeThenRestoresExactly) {
    start("0000");
    const glm::vec3 home = camera().position();
    shake(0.1f, 0.1f);
    int moved = 0;
    for (int f = 0; f < 6; ++f) {
        const glm::vec3 p = camera().position();
        EXPECT_LE(std::abs(p.x - home.x), 0.1f + 1e-5f);
        EXPECT_LE(std::abs(p.y - home.y), 0.1f + 1e-5f);
        EXPECT_EQ(p.z, home.z);
        moved += p != home;
        h->frame();
    }
    EXPECT_GE(moved, 5);
    h->frames(2);
    EXPECT_EQ(camera().position(), home);
}

TEST_F(Shake, ZeroDurationOnlyWritesTheSavedPositionBack) {
    start("0000");
    const glm::vec3 home = camera().position();
    shake(0.0f, 5.0f);
    EXPECT_EQ(camera().position(), home);
}

TEST_F(Shake, OverlappingShakesEndWhereTheLaterOneBegan) {
    start("0000");
    shake(0.1f, 1.0f);
    h->frames(2);
    const glm::vec3 laterStart = camera().position();
    shake(0.1f, 1.0f);
    h->frames(10);
    EXPECT_EQ(camera().position(), laterStart);
}

// Pausing right after a landing once left the shake running on a frame time of
// 0: the camera jittered on the pause screen for as long as the pause lasted.
TEST_F(Shake, StandsStillAtHomeWhileTheClockStandsAndShakesOnAfter) {
    // Frames with the camera off home after a landing, with a pause of `pausedFrames` (none: 0) after `before` frames.
    struct Run {
        int offFrames = 0;
        bool stillWhilePaused = true;
    };
    auto run = [&](int before, int pausedFrames) {
        start("0000");
        // The cover over a scene that opens fades in real time, by design: out of the way first.
        h->component<engine::CanvasGroup>("GameManager/Transition").alpha = 0.0f;
        h->frame();
        const glm::vec3 home = camera().position();
        Run r;
        landAs(0, 0);
        r.offFrames += camera().position() != home;
        for (int f = 0; f < before; ++f) {
            h->frame();
            r.offFrames += camera().position() != home;
        }
        if (pausedFrames > 0) {
            engine::Time::setTimeScale(0);
            h->frame();  // the first frame at a standing clock puts the camera home
            const std::uint64_t picture = engine::FrameSignature::of(h->scene(), 540, 960);
            for (int f = 0; f < pausedFrames; ++f) {
                h->frame();
                r.stillWhilePaused = r.stillWhilePaused && camera().position() == home &&
                                     engine::FrameSignature::of(h->scene(), 540, 960) == picture;
            }
            engine::Time::setTimeScale(1);
        }
        for (int f = 0; f < 20; ++f) {
            h->frame();
            r.offFrames += camera().position() != home;
        }
        EXPECT_EQ(camera().position(), home) << "paused after " << before << " frames";
        return r;
    };
    const int unpaused = run(0, 0).offFrames;
    EXPECT_GE(unpaused, 5);
    for (int before : {1, 2, 4}) {
        const Run r = run(before, 90);
        EXPECT_TRUE(r.stillWhilePaused) << "paused after " << before << " frames";
        EXPECT_EQ(r.offFrames, unpaused) << "the shake lasts as long in game time, paused after " << before << " frames";
    }
}

TEST_F(Shake, EveryLandingShakesTheCamera) {
    start("0000");
    const glm::vec3 home = camera().position();
    landAs(0, 0);
    EXPECT_NE(camera().position(), home);
    h->frames(8);
    EXPECT_EQ(camera().position(), home);
}

}  // namespace
}  // namespace huedrop::test
