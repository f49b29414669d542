// Taps on the column strips: which column, when taps are ignored, the colour cycle.
#include "PlayFixture.h"

#include "engine/core/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <string>
#include <vector>

namespace huedrop::test {
namespace {

// Checks how presses on the column strips become recolours of the falling blocks. A typical test
// opens a level, notes the newest colour of each column with colours(), feeds taps or raw finger
// input, runs frames and compares the colours with an expected list, in which a touched column has
// moved on by one, modulo the number of colours. Frames have to run between the input and the
// reading, and each column needs a block, since the newest one is read. Where colours alone can't
// tell how often a block changed, the "recolor" events are counted.
class Input : public PlayTest {
public:
    std::vector<int> colours() const {
        std::vector<int> out;
        for (int c = 0; c < columns().amountOfColumns; ++c) out.push_back(newestColor(c));
        return out;
    }
    // Two frames run after the tap, so the colours read next already show its effect.
    void tapAndStep(float x) {
        h->tap(x);
        h->frames(2);
    }
};

struct TapCase {
    int width;
    float x;
    int column;  // -1: none
};

class TapStrip : public Input, public ::testing::WithParamInterface<TapCase> {};

// Compares both columns, so a tap that spills into the neighbouring strip fails as well as one
// that misses its own.
TEST_P(TapStrip, ATapRecoloursTheFallingBlockOfItsStripOnly) {
    const TapCase c = GetParam();
    GameHarness::Options options;
    options.width = c.width;
    start("0200", options);  // two columns, three colours
    const std::vector<int> before = colours();
    tapAndStep(c.x);
    std::vector<int> expected = before;
    // Colours wrap: index 2 goes on to 0. With column -1 the list stays as it was, and a change in
    // either column fails.
    if (c.column >= 0) expected[std::size_t(c.column)] = (before[std::size_t(c.column)] + 1) % 3;
    EXPECT_EQ(colours(), expected) << "x " << c.x << " on a screen " << c.width << " wide";
    // The count tells one recolour from four, which would leave the same colour.
    EXPECT_EQ(h->events("recolor").size(), c.column >= 0 ? 1u : 0u);
}

// At 540 wide each strip is 270 pixels: 269.5 is still column 0 and 270 is the first of column 1.
// At 541 the two strips of 270 whole pixels end at 540, so x 540 lies in neither.
INSTANTIATE_TEST_SUITE_P(Strips, TapStrip,
                         ::testing::Values(TapCase{540, 0.0f, 0}, TapCase{540, 269.5f, 0}, TapCase{540, 270.0f, 1},
                                           TapCase{540, 539.0f, 1}, TapCase{541, 540.0f, -1}));

TEST_F(Input, TheStripsFollowTheScreenWhenItTurnsDuringPlay) {
    start("0200");  // two columns, laid out on 540 x 960
    engine::Screen::setSize(960, 540);  // the phone turned to landscape
    const std::vector<int> before = colours();
    // The middle is now at 480, so 600 is in column 1, while strips still laid out for 540 would
    // end before it.
    tapAndStep(600.0f);  // the right half of the wide screen, past the old width's strip
    std::vector<int> expected = before;
    expected[1] = (before[1] + 1) % 3;
    EXPECT_EQ(colours(), expected);
    // 400 was in column 1 on the narrow screen, where the middle was 270. The expected list keeps
    // the first tap's change, so column 1 must not move again.
    tapAndStep(400.0f);  // the left half now, where the right strip was before the turn
    expected[0] = (before[0] + 1) % 3;
    EXPECT_EQ(colours(), expected);
}

TEST_F(Input, ThreeTapsBringAThreeColourBlockBackAndRecolourItsLook) {
    start("0200");
    const int first = newestColor(0);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        tapAndStep(10);
        seen.push_back(newestColor(0));
        engine::GameObject& b = newest(0);
        const auto c = std::size_t(newestColor(0));
        EXPECT_EQ(b.requireComponent<engine::MeshRenderer>().material, columns().colors.at(c));
        EXPECT_EQ(b.child(0).requireComponent<engine::ParticleSystem>().startColor, columns().colorCodes.at(c));
        EXPECT_EQ(b.child(1).requireComponent<engine::ParticleSystem>().startColor, columns().colorCodes.at(c));
    }
    // Starting from colour 2, for example, the taps give 0, 1 and 2 again.
    EXPECT_EQ(seen, (std::vector<int>{(first + 1) % 3, (first + 2) % 3, first}));
}

TEST_F(Input, TwoColoursAlternateAndHoldingCountsOnce) {
    start("0000");
    const int first = newestColor(0);
    h->hold(10, -1, 20);
    h->frames(22);
    // 1 - first swaps the indexes 0 and 1, the only two colours here.
    EXPECT_EQ(newestColor(0), 1 - first);
    tapAndStep(10);
    EXPECT_EQ(newestColor(0), first);
}

TEST_F(Input, TapsAreIgnoredWhilePausedAfterTheEndAndOnAButton) {
    start("0200");
    const std::vector<int> before = colours();
    engine::Time::setTimeScale(0);
    tapAndStep(10);
    engine::Time::setTimeScale(1);
    EXPECT_EQ(colours(), before) << "paused";

    // A press on a button selects it; the play field leaves that press alone.
    engine::GameObject& buttonObject = h->scene().createObject("Probe button", &h->object("Canvas"));
    auto& rect = buttonObject.addComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the button over the whole canvas, so
    // the tap at x 10 falls on it.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    buttonObject.addComponent<engine::Button>();
    h->component<engine::EventSystem>("EventSystem").currentSelectedGameObject = buttonObject.handle();
    tapAndStep(10);
    EXPECT_EQ(colours(), before) << "a button is selected";
    h->scene().destroy(buttonObject);
    // Runs a frame with the button destroyed before something else is selected.
    h->frame();

    // A selected object without a button lets taps through.
    h->component<engine::EventSystem>("EventSystem").currentSelectedGameObject = h->object("Goal").handle();
    tapAndStep(10);
    EXPECT_NE(colours(), before);

    // Set by hand and left on, so this check has to come last.
    columns().gameover = true;
    const std::vector<int> ended = colours();
    tapAndStep(10);
    EXPECT_EQ(colours(), ended) << "after the end of play";
}

TEST_F(Input, StonesAndLandedBlocksKeepTheirColour) {
    start("0200");
    // The index just past the last colour marks a stone: 3 in a level of three colours.
    paint(0, columns().amountOfColors);  // a stone
    landAs(1, 0);
    // Column 1 may hold a new falling block after the landing. Settling makes it kinematic, which
    // is what counts as landed, so the tap at x 300 finds nothing to recolour.
    settle(1);  // every block of column 1 has landed
    const int landedColour = newestColor(1);
    tapAndStep(10);
    tapAndStep(300);
    EXPECT_EQ(newestColor(0), columns().amountOfColors);
    EXPECT_EQ(newestColor(1), landedColour);
    EXPECT_EQ(list(1).at(0)->Color, 0);
    // Also shows that paint(), used above to set up the blocks, reports no "recolor" event of its
    // own.
    EXPECT_TRUE(h->events("recolor").empty());
}


// Fingers of one frame or held together, each tap its own: how many recolours each column gets.
struct FingersCase {
    const char* what;
    // Each function feeds one frame, and everything it presses or releases arrives together in
    // that frame.
    std::vector<std::function<void(engine::Input&)>> frames;  // input of consecutive frames
    std::vector<int> recolours;                              // per column
};

class Fingers : public Input, public ::testing::WithParamInterface<FingersCase> {};

TEST_P(Fingers, EveryFingersPressRecoloursTheColumnUnderIt) {
    start("0200");  // two columns on 540 px, three colours
    const std::vector<int> before = colours();
    for (const auto& feed : GetParam().frames) {
        h->feed(feed);
        h->frame();
    }
    h->frames(2);
    std::vector<int> perColumn(2, 0);
    // Counting events matters for three presses on one column: with three colours they bring the
    // block back to its first colour, as if nothing had happened.
    for (const nlohmann::json& e : h->events("recolor")) ++perColumn.at(e.at("column").get<std::size_t>());
    EXPECT_EQ(perColumn, GetParam().recolours) << GetParam().what;
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(newestColor(c), (before[std::size_t(c)] + GetParam().recolours[std::size_t(c)]) % 3) << GetParam().what;
}

// One point well inside each 270 pixel strip, at half the height of the 960 pixel screen.
constexpr float leftX = 100, rightX = 400, middleY = 480;

INSTANTIATE_TEST_SUITE_P(
    Taps, Fingers,
    ::testing::Values(
        FingersCase{"the right finger lands while the left is held",
                    {[](engine::Input& in) { in.press({leftX, middleY}, 1); },
                     [](engine::Input& in) { in.press({rightX, middleY}, 2); },
                     [](engine::Input& in) {
                         in.release({leftX, middleY}, 1);
                         in.release({rightX, middleY}, 2);
                     }},
                    {1, 1}},
        FingersCase{"two fingers land in one frame",
                    {[](engine::Input& in) {
                        in.press({leftX, middleY}, 1);
                        in.press({rightX, middleY}, 2);
                    }, [](engine::Input& in) {
                        in.release({leftX, middleY}, 1);
                        in.release({rightX, middleY}, 2);
                    }},
                    {1, 1}},
        FingersCase{"a right tap then a left tap in one slow frame",
                    {[](engine::Input& in) {
                        // The same finger id goes down and up twice within one frame, so both
                        // presses must be kept in turn; looking only at the finger's state at the
                        // end of the frame would find nothing held.
                        in.press({rightX, middleY}, 1);
                        in.release({rightX, middleY}, 1);
                        in.press({leftX, middleY}, 1);
                        in.release({leftX, middleY}, 1);
                    }},
                    {1, 1}},
        FingersCase{"more fingers than columns",
                    {[](engine::Input& in) {
                        // Fingers 1 to 3 press at x 101 to 103 and fingers 4 and 5 at 404 and 405,
                        // which gives three recolours on the left and two on the right.
                        for (int f = 1; f <= 5; ++f) in.press({f <= 3 ? leftX + float(f) : rightX + float(f), middleY}, f);
                    }, [](engine::Input& in) {
                        // All are lifted at x 0, inside the left strip, yet the left count stays
                        // 3: a release recolours nothing, wherever it happens.
                        for (int f = 1; f <= 5; ++f) in.release({0, 0}, f);
                    }},
                    {3, 2}},
        FingersCase{"a finger held down recolours once however long",
                    {[](engine::Input& in) { in.press({leftX, middleY}, 1); },
                     [](engine::Input& in) { in.press({leftX + 3, middleY}, 1); },
                     [](engine::Input& in) { in.move({rightX, middleY}, 1); },
                     [](engine::Input& in) { in.release({rightX, middleY}, 1); }},
                    {1, 0}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Input, APressOnTheButtonLetsTheOtherFingersPressOfTheSameFrameThrough) {
    start("0200");
    const std::vector<int> before = colours();
    const glm::vec2 pause = h->component<engine::RectTransform>("Canvas/PauseButton").screenRect().center();
    // The other finger goes to the strip the button is not over. A press wrongly let through from
    // the button would then show in its own column.
    const float other = pause.x < 270 ? rightX : leftX;
    const int otherColumn = pause.x < 270 ? 1 : 0;
    h->feed([&](engine::Input& in) {
        in.press(pause, 1);
        in.press({other, middleY}, 2);
    });
    h->frame();
    h->feed([&](engine::Input& in) { in.release({other, middleY}, 2); });
    h->frames(3);
    std::vector<int> expected = before;
    expected[std::size_t(otherColumn)] = (before[std::size_t(otherColumn)] + 1) % 3;
    EXPECT_EQ(colours(), expected) << "the column finger counts, the button finger does not";
}

}  // namespace
}  // namespace huedrop::test
