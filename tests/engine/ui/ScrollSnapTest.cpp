/*
 * Drives a ScrollSnap carousel frame by frame, by goToPanel and by pointer input, and checks where
 * the row stands, which panel is current and what gets notified. loadCarousel builds the scene and
 * ties its callbacks to the fixture's clicks and notices; settle then runs frames until the move
 * is over. A request changes targetPanel at once, while currentPanel follows only after the row
 * has arrived and onPanelChanged has run. Positions count in panels and contentOffset in pixels,
 * negative as the row moves left.
 */
#include "UiFixture.h"

#include "engine/time/Clock.h"
#include "engine/ui/ScrollSnap.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace engine::test {
namespace {

// A full-screen carousel "Scroll-Snap" with four full-size panels "Theme 1" to
// "Theme 4"; each panel holds a 200x100 button "Level" in its middle.
class ScrollSnapTest : public UiFixture {
protected:
    // One counter per panel, indexed by the button handlers, so its size must match the number of
    // panels loadCarousel creates.
    std::vector<int> clicks = std::vector<int>(4, 0);
    std::vector<std::pair<int, int>> notices;  // (current, target) as seen inside onPanelChanged
    // The centre of the 540x960 screen, inside the button of the panel on show (x 170 to 370, y
    // 430 to 530); offButtons lies below that button but still on the panel.
    const glm::vec2 onLevel{270, 480};
    const glm::vec2 offButtons{400, 800};

    ScrollSnap& loadCarousel(const std::function<void(RectTransform& viewport)>& shape = {}) {
        loadCanvas([this, shape](Scene& s, GameObject& canvas) {
            GameObject& snapObject = s.createObject("Scroll-Snap", &canvas);
            auto& viewport = snapObject.addComponent<RectTransform>();
            viewport.stretch();
            // The shape hook runs after stretch, so it can override the full-screen rectangle, and
            // before the ScrollSnap is added.
            if (shape) shape(viewport);
            auto& snap = snapObject.addComponent<ScrollSnap>();
            for (int i = 0; i < 4; ++i) {
                GameObject& panel = s.createObject("Theme " + std::to_string(i + 1), &snapObject);
                // Every panel is authored on the same full rectangle; setting them side by side is
                // left to ScrollSnap.
                panel.addComponent<RectTransform>().stretch();
                GameObject& level = s.createObject("Level", &panel);
                auto& rt = level.addComponent<RectTransform>();
                rt.sizeDelta = {200, 100};
                // The index is captured by value because the handler runs long after the loop has
                // ended.
                level.addComponent<Button>().bind([this, i] { ++clicks[static_cast<std::size_t>(i)]; });
            }
            // The capture refers to the component itself, not to the local name, so it stays valid
            // after the builder returns. Tests that need more than the pair replace this callback
            // before they start a move.
            snap.onPanelChanged = [this, &snap] { notices.emplace_back(snap.currentPanel(), snap.targetPanel()); };
        });
        return *scene().findComponent<ScrollSnap>();
    }
    /// Frames until the carousel stands on its target with nothing left to raise; the frames it took.
    int settle(ScrollSnap& snap, int maxFrames = 180) {
        int n = 0;
        // Both conditions are needed: on arrival the position already equals the target while the
        // old panel is still current. The exact float comparison relies on the row ending on a
        // whole number. Running out of frames is not reported here, so callers check the final
        // state themselves.
        while (n < maxFrames && (snap.position() != static_cast<float>(snap.targetPanel()) ||
                                 snap.currentPanel() != snap.targetPanel())) {
            frame();
            ++n;
        }
        return n;
    }
    GameObject& level(int panel) const {
        // The argument counts from 0 and the names from 1, so level(1) is under "Theme 2". The
        // full path is needed because all four buttons share the name "Level".
        return *scene().findPath("Canvas/Scroll-Snap/Theme " + std::to_string(panel + 1) + "/Level");
    }
};

TEST_F(ScrollSnapTest, PanelsLieSideBySideAViewportApartAndMoveWithTheRow) {
    ScrollSnap& snap = loadCarousel();
    EXPECT_EQ(snap.panelCount(), 4);
    for (int i = 0; i < 4; ++i) {
        Rect r = RectTransform::rectOf(*scene().findPath("Canvas/Scroll-Snap/Theme " + std::to_string(i + 1)));
        EXPECT_FLOAT_EQ(r.x, 540.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(r.width, 540.0f);
        EXPECT_FLOAT_EQ(r.height, 960.0f);
    }
    // Panel 1 starts at 540, and a 200 px button centred in 540 px starts (540 - 200) / 2 = 170
    // further in.
    EXPECT_FLOAT_EQ(level(1).getComponent<RectTransform>()->screenRect().x, 540.0f + 170.0f);

    snap.goToPanel(2);
    settle(snap);
    EXPECT_EQ(snap.position(), 2.0f);
    EXPECT_FLOAT_EQ(snap.contentOffset(), -1080.0f);
    EXPECT_FLOAT_EQ(level(2).getComponent<RectTransform>()->screenRect().x, 170.0f);
    // The hit test follows the moved row: the same screen point now meets the third panel's
    // button.
    EXPECT_EQ(events().hitTest(onLevel), &level(2));
}

TEST_F(ScrollSnapTest, GoToPanelMovesOverFramesAndNotifiesOnceWhenSettledWithTheOldPanelStillCurrent) {
    ScrollSnap& snap = loadCarousel();
    float positionAtNotice = -1;
    snap.onPanelChanged = [&] {
        notices.emplace_back(snap.currentPanel(), snap.targetPanel());
        positionAtNotice = snap.position();
    };
    snap.goToPanel(2);
    EXPECT_EQ(snap.targetPanel(), 2);
    EXPECT_EQ(snap.currentPanel(), 0);
    frame();
    EXPECT_GT(snap.position(), 0.0f);
    EXPECT_LT(snap.position(), 2.0f);
    EXPECT_TRUE(notices.empty());

    const int took = settle(snap);
    EXPECT_GT(took, 5);
    EXPECT_LT(took, 60);  // within a second
    // One notice for the whole move: passing panel 1 on the way raises none.
    EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(positionAtNotice, 2.0f);
    EXPECT_EQ(snap.currentPanel(), 2);
    // Further frames at rest show that the notice is not repeated.
    frames(30);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(ScrollSnapTest, GoingToTheCurrentPanelOrTurningBackBeforeSettlingRaisesNothing) {
    ScrollSnap& snap = loadCarousel();
    snap.goToPanel(0);
    frames(60);
    snap.goToPanel(3);
    frames(3);
    // Three frames in, the row has left panel 0 but 0 is still current, so returning there ends
    // with target and current equal and nothing to announce.
    snap.goToPanel(0);
    frames(90);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(snap.position(), 0.0f);
    EXPECT_EQ(snap.currentPanel(), 0);
}

TEST_F(ScrollSnapTest, PanelsOutOfRangeAreClampedToThePanelsThereAre) {
    ScrollSnap& snap = loadCarousel();
    snap.goToPanel(9);
    EXPECT_EQ(snap.targetPanel(), 3);
    settle(snap);
    EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{0, 3}}));
    snap.goToPanel(-2);
    EXPECT_EQ(snap.targetPanel(), 0);
}

TEST_F(ScrollSnapTest, ANotificationThatSendsItElsewhereGetsItsOwnNotificationLater) {
    ScrollSnap& snap = loadCarousel();
    snap.onPanelChanged = [&] {
        // The pair is recorded before goToPanel changes the target, so the first notice reads {0,
        // 3}. The second reads {3, 1}, which shows that panel 3 did become current in between.
        notices.emplace_back(snap.currentPanel(), snap.targetPanel());
        if (notices.size() == 1) snap.goToPanel(1);
    };
    snap.goToPanel(3);
    settle(snap);
    EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{0, 3}, {3, 1}}));
    EXPECT_EQ(snap.currentPanel(), 1);
}

TEST_F(ScrollSnapTest, TheMotionIsTheSameAtAnyFrameRateAndRunsDuringAPause) {
    ScrollSnap& fast = loadCarousel();
    fast.goToPanel(1);
    // 15 frames of 1/60 s and 5 frames of 1/20 s both make 0.25 s, so the two positions can be
    // compared.
    frames(15, 1.0 / 60.0);
    // Kept as a number because the next loadCarousel makes another scene active.
    const float at60 = fast.position();

    // With game time stopped, the second carousel can only move if it runs on unscaled time.
    Clock::current().setTimeScale(0.0);
    ScrollSnap& slow = loadCarousel();
    slow.goToPanel(1);
    frames(5, 1.0 / 20.0);
    EXPECT_NEAR(slow.position(), at60, 1e-4);
    EXPECT_GT(at60, 0.5f);
    settle(slow);
    EXPECT_EQ(slow.currentPanel(), 1);
}

// Where the panels stand decides which button a tap meets: their path is the
// same to the bit on every build (this file runs in the browser's suites too).
TEST_F(ScrollSnapTest, ASnapsPathIsTheSameToTheBitOnEveryBuild) {
    ScrollSnap& snap = loadCarousel();
    snap.goToPanel(3);
    const std::uint32_t expected[] = {0x3f0b36fe, 0x3f7d31ba, 0x3fad41a1, 0x3fd3752c, 0x3ff2bbfc, 0x40062bb4, 0x4010a744, 0x40193c62};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // The step is spelled out because the expected values hold for this frame length only.
        frame({}, 1.0 / 60.0);
        const float at = snap.position();
        std::uint32_t bits = 0;
        // Copying the bytes gives the exact bit pattern without breaking aliasing rules;
        // EXPECT_FLOAT_EQ would let the last few bits differ.
        std::memcpy(&bits, &at, sizeof bits);
        EXPECT_EQ(bits, expected[i]) << "frame " << i + 1 << ": " << at;
    }
}

TEST_F(ScrollSnapTest, ThePointerDragsTheRowAndAPressOnItSelectsTheCarousel) {
    ScrollSnap& snap = loadCarousel();
    press(offButtons);
    EXPECT_EQ(events().currentSelectedGameObject.get(), &scene().require("Scroll-Snap"));
    move(offButtons + glm::vec2(-4, 0));  // within the drag threshold: nothing moves yet
    EXPECT_EQ(snap.position(), 0.0f);
    move(offButtons + glm::vec2(-100, 0));
    EXPECT_TRUE(snap.dragging());
    // The offset counts from the press, not from where the threshold was crossed: the full 100 px
    // show.
    EXPECT_FLOAT_EQ(snap.contentOffset(), -100.0f);
    frames(10);  // held still: it stays under the pointer
    EXPECT_FLOAT_EQ(snap.contentOffset(), -100.0f);
    // It cannot be dragged past the first panel.
    move(offButtons + glm::vec2(300, 0));
    EXPECT_EQ(snap.position(), 0.0f);
    release(offButtons + glm::vec2(300, 0));
    EXPECT_FALSE(snap.dragging());
}

struct DragCase {
    // From panel 1, -350 ends at 1 + 350/540 = 1.65, nearest to 2, and -850 at 2.57, nearest to 3.
    // -80 reaches only 1.15, yet the swipe rule carries it on to 2.
    float dx;    // pointer movement in pixels (the viewport is 540 wide)
    int landsOn; // starting from panel 1
};

class ScrollSnapDragTest : public ScrollSnapTest, public ::testing::WithParamInterface<DragCase> {};

INSTANTIATE_TEST_SUITE_P(Drags, ScrollSnapDragTest,
                         ::testing::Values(DragCase{-30, 1},    // short: back to where it was
                                           DragCase{30, 1},
                                           DragCase{-80, 2},    // past the swipe threshold: next
                                           DragCase{80, 0},     // ... or previous
                                           DragCase{-350, 2},   // nearest
                                           DragCase{-600, 2},
                                           DragCase{-850, 3},   // nearest, two panels on
                                           DragCase{-2000, 3},  // held at the last panel
                                           DragCase{1000, 0}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sign becomes a word: -30 gives "left30_lands_on_1".
                             const int dx = static_cast<int>(info.param.dx);
                             return (dx < 0 ? "left" + std::to_string(-dx) : "right" + std::to_string(dx)) + "_lands_on_" +
                                    std::to_string(info.param.landsOn);
                         });

TEST_P(ScrollSnapDragTest, AReleasedDragSettlesOnTheNearestPanelOrTurnsThePageAfterASwipe) {
    ScrollSnap& snap = loadCarousel();
    snap.goToPanel(1);
    settle(snap);
    // Drops the {0, 1} notice of the move to panel 1, so that only the drag's own remains.
    notices.clear();

    // The longest drags end far off the screen, at x = 400 - 2000 = -1600 for one, and still count
    // in full.
    drag(offButtons, offButtons + glm::vec2(GetParam().dx, 0));
    // The target is fixed in the frame of the release, before any settling.
    EXPECT_EQ(snap.targetPanel(), GetParam().landsOn);
    settle(snap);
    EXPECT_EQ(snap.position(), static_cast<float>(GetParam().landsOn));
    EXPECT_EQ(snap.currentPanel(), GetParam().landsOn);
    if (GetParam().landsOn == 1) EXPECT_TRUE(notices.empty());
    else EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{1, GetParam().landsOn}}));
    for (int c : clicks) EXPECT_EQ(c, 0);
}

TEST_F(ScrollSnapTest, AButtonInAPanelClicksOnATapButNotAfterADragThatStartedOnIt) {
    ScrollSnap& snap = loadCarousel();
    EXPECT_EQ(events().hitTest(onLevel), &level(0));
    tap(onLevel);
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(events().currentSelectedGameObject.get(), &level(0));
    EXPECT_TRUE(notices.empty());

    press(onLevel);
    EXPECT_TRUE(level(0).getComponent<Button>()->pressed);
    move(onLevel + glm::vec2(-60, 0));
    // Once the drag begins the button loses its press, which is why the release below adds no
    // click.
    EXPECT_FALSE(level(0).getComponent<Button>()->pressed);
    move(onLevel + glm::vec2(-5, 0));  // back over the button: still a drag
    move(onLevel + glm::vec2(-300, 0));
    release(onLevel + glm::vec2(-300, 0));
    settle(snap);
    EXPECT_EQ(clicks, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(snap.currentPanel(), 1);

    // The panel now on show takes the taps.
    tap(onLevel);
    EXPECT_EQ(clicks, (std::vector<int>{1, 1, 0, 0}));
}

TEST_F(ScrollSnapTest, APanelOutsideTheViewportTakesNoPress) {
    // A 300x400 carousel in the middle of the screen: x 120 to 420, y 280 to 680.
    loadCarousel([](RectTransform& viewport) {
        viewport.anchorMin = viewport.anchorMax = {0.5f, 0.5f};
        viewport.sizeDelta = {300, 400};
    });
    // Each button now fills its 300x400 panel, so the second one covers x 420 to 720 and the point
    // (480, 480) lies inside it; only the viewport's edge at 420 keeps the press out.
    for (int i = 0; i < 4; ++i) level(i).getComponent<RectTransform>()->stretch();
    EXPECT_EQ(events().hitTest({300, 480}), &level(0));
    // Panel 1's button lies right of the viewport, where panel 1 is not on show.
    EXPECT_EQ(RectTransform::rectOf(level(1)).x, 420.0f);
    EXPECT_EQ(events().hitTest({480, 480}), nullptr);
    tap({480, 480});
    EXPECT_EQ(clicks, (std::vector<int>{0, 0, 0, 0}));
}


TEST_F(ScrollSnapTest, ADragStaysWithItsPointerWhateverASecondFingerDoes) {
    ScrollSnap& snap = loadCarousel();
    // Input is fed directly here because the fixture's press, move and release take no pointer id.
    frame([this](Input& in) { in.press(offButtons, 1); });
    frame([this](Input& in) { in.move(offButtons + glm::vec2(-100, 0), 1); });
    ASSERT_TRUE(snap.dragging());
    // A second finger lands on the level button, moves far and lifts there.
    frame([this](Input& in) { in.press(onLevel, 2); });
    // Both fingers move within one frame, so the row has to pick its own by id.
    frame([this](Input& in) {
        in.move(onLevel + glm::vec2(200, 0), 2);
        in.move(offButtons + glm::vec2(-150, 0), 1);
    });
    EXPECT_TRUE(snap.dragging());
    EXPECT_FLOAT_EQ(snap.contentOffset(), -150.0f) << "the row follows the finger that began the drag";
    frame([this](Input& in) { in.release(onLevel, 2); });
    EXPECT_TRUE(snap.dragging()) << "the other finger's lift does not end it";
    EXPECT_FLOAT_EQ(snap.contentOffset(), -150.0f);
    frame([this](Input& in) { in.release(offButtons + glm::vec2(-150, 0), 1); });
    EXPECT_FALSE(snap.dragging());
    settle(snap);
    // 150 px is only 0.28 of a panel, so it is the swipe that turns the page.
    EXPECT_EQ(snap.currentPanel(), 1);
    EXPECT_EQ(clicks, (std::vector<int>{0, 0, 0, 0})) << "no tap of the second finger came through";
}

}  // namespace
}  // namespace engine::test
