/*
 * Plays parsed scripts through a ScriptPlayer one frame at a time and checks the pointer and back
 * input that results on an engine::Input. Two helpers run the same loop, beginFrame and then feed,
 * with the first frame at one frameTime instead of zero; one keeps a summary of a frame, the other
 * its pointer events as text. The tests for clicks and swipes load a scene before they play,
 * because controls are looked up in the active scene while the script is fed, not while it is
 * parsed.
 */
#include "app/ScriptPlayer.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace huedrop::app {
namespace {

// One frame of input as the player fed it.
struct Seen {
    bool down, up, held, back;
    glm::vec2 at;
};

class ScriptPlayerTest : public ::testing::Test {
protected:
    // Element i of the result is the frame at (i + 1) * frameTime, so with the default step
    // seen[2] is the frame at 0.3.
    std::vector<Seen> play(const std::string& text, int frames, double frameTime = 0.1) {
        ScriptPlayer player(ScriptFile::parse(text, "t.txt", 540, 960));
        engine::Input input;
        std::vector<Seen> seen;
        for (int f = 1; f <= frames; ++f) {
            input.beginFrame();
            // Multiplying keeps rounding errors from adding up over the frames: 3 * 0.1 comes out
            // a hair above 0.3, so a gesture at 0.3 is due in frame 3.
            player.feed(input, f * frameTime);
            seen.push_back({input.pointerDown(), input.pointerUp(), input.pointerHeld(), input.backPressed(), input.pointerPosition()});
        }
        return seen;
    }
};

TEST_F(ScriptPlayerTest, ATapPressesInTheFirstFrameAtOrPastItsTimeAndReleasesInTheNext) {
    // Frames at 0.1, 0.2, 0.3 ...; 0.3 is due in the third frame even with the clock's rounding.
    auto seen = play("0.3 tap 40 50\n", 5);
    EXPECT_FALSE(seen[1].down);
    EXPECT_TRUE(seen[2].down);
    EXPECT_EQ(seen[2].at, glm::vec2(40, 50));
    EXPECT_TRUE(seen[3].up);
    EXPECT_FALSE(seen[3].held);
    EXPECT_FALSE(seen[4].down || seen[4].up);
}

TEST_F(ScriptPlayerTest, ATapWithoutYPressesHalfwayDownTheScreen) {
    test::GameHarness harness;  // the screen is 540 x 960
    auto seen = play("0 tap 10\n", 1);
    EXPECT_EQ(seen[0].at, glm::vec2(10, 480));
}

// Every pointer event of each frame, as "D0@1,1" (down of pointer 0 at 1,1), "U", "M".
std::vector<std::string> pointerFrames(const std::string& text, int frames, double frameTime = 0.1) {
    // Seen has room for one pointer only, so gestures with several fingers are checked through
    // this text form. A frame without input gives an empty string, and each event ends in a space,
    // which the expected strings must repeat.
    ScriptPlayer player(ScriptFile::parse(text, "t.txt", 540, 960));
    engine::Input input;
    std::vector<std::string> out;
    for (int f = 1; f <= frames; ++f) {
        input.beginFrame();
        player.feed(input, f * frameTime);
        // Back is put first wherever its line stands in the script, so the text does not show its
        // order among the taps.
        std::string line = input.backPressed() ? "back " : "";
        for (const engine::Input::PointerEvent& e : input.pointerEvents()) {
            const char* kind = e.action == engine::Input::PointerAction::Down ? "D" : e.action == engine::Input::PointerAction::Up ? "U" : "M";
            line += kind + std::to_string(e.pointer) + "@" + std::to_string(int(e.at.x)) + "," + std::to_string(int(e.at.y)) + " ";
        }
        out.push_back(line);
    }
    return out;
}

TEST_F(ScriptPlayerTest, GesturesOfOneTimeArePressedTogetherEachWithAFingerOfItsOwn) {
    // In the second script 0.05 and 0.1 are both due by frame 1, yet only the tap of 0.05 goes
    // down there. The two of 0.1 wait for its release in frame 2 and go down together in frame 3,
    // numbered from pointer 0 again.
    EXPECT_EQ(pointerFrames("0.1 tap 1 1\n0.1 tap 2 2\n0.1 back\n", 4),
              (std::vector<std::string>{"back D0@1,1 D1@2,2 ", "U0@1,1 U1@2,2 ", "", ""}));
    // Lines of one time need not be next to each other; they keep their order.
    EXPECT_EQ(pointerFrames("0.1 tap 5 5\n0.05 tap 3 3\n0.1 tap 6 6\n", 5),
              (std::vector<std::string>{"D0@3,3 ", "U0@3,3 ", "D0@5,5 D1@6,6 ", "U0@5,5 U1@6,6 ", ""}));
}

// Both lines at 0.15 are due in frame 2, at 0.2. Back goes out at once, but the second tap waits
// until frame 3, because the frame that releases the first tap still counts as busy.
TEST_F(ScriptPlayerTest, AGestureDueWhileOthersAreUnderWayWaitsForAllOfThemAndBackIsNotKept) {
    // A tap due in the frame the first one is still down waits for the pointer.
    EXPECT_EQ(pointerFrames("0.1 tap 1 1\n0.15 tap 2 2\n0.15 back\n", 5),
              (std::vector<std::string>{"D0@1,1 ", "back U0@1,1 ", "D0@2,2 ", "U0@2,2 ", ""}));
}
void buildControls(engine::Scene& scene) {
    auto& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::RectTransform>();
    auto& panel = scene.createObject("Panel", &canvas);
    auto& rect = panel.addComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = {100, 200};
    rect.sizeDelta = {50, 30};
    auto& button = scene.createObject("OK", &panel);
    auto& b = button.addComponent<engine::RectTransform>();
    // Anchors from 0 to 1 with no extra size stretch the button over its panel, so its size
    // follows the panel's 50 by 30.
    b.anchorMin = {0, 0};
    b.anchorMax = {1, 1};
    b.sizeDelta = {0, 0};
    // Label gets no RectTransform, which is what makes a click on it fail as "not an interface
    // control" although its path is found.
    scene.createObject("Label", &panel);
    auto& carousel = scene.createObject("Carousel", &canvas);
    carousel.addComponent<engine::RectTransform>();
    carousel.addComponent<engine::ScrollSnap>();
}

TEST_F(ScriptPlayerTest, AClickPressesAtTheCentreOfTheControlFoundByItsPathOrTheEndOfIt) {
    test::GameHarness harness;
    engine::SceneManager::current().registerScene("Controls", buildControls);
    harness.load("Controls");
    const glm::vec2 centre = harness.component<engine::RectTransform>("Canvas/Panel/OK").screenRect().center();
    ASSERT_GT(centre.x, 0);
    // A path may leave out leading parts, but only whole names: "anel/OK" is refused in the next
    // test.
    for (const std::string path : {"Canvas/Panel/OK", "Panel/OK", "OK"}) {
        SCOPED_TRACE(path);
        auto seen = play("0 click " + path + "\n", 2);
        EXPECT_TRUE(seen[0].down);
        EXPECT_EQ(seen[0].at, centre);
        EXPECT_TRUE(seen[1].up);
    }
}

TEST_F(ScriptPlayerTest, AClickOnAMissingControlNamesTheLineAndTheScene) {
    test::GameHarness harness;
    engine::SceneManager::current().registerScene("Controls", buildControls);
    harness.load("Controls");
    const std::pair<std::string, std::string> cases[] = {
        {"Panel/Cancel", "t.txt:2: click: no object \"Panel/Cancel\" in scene \"Controls\""},
        {"anel/OK", "t.txt:2: click: no object \"anel/OK\""},
        {"Panel/Label", "t.txt:2: click: \"Panel/Label\" is not an interface control"},
    };
    for (const auto& [path, message] : cases) {
        ScriptPlayer player(ScriptFile::parse("# first\n0 click " + path + "\n", "t.txt", 540, 960));
        engine::Input input;
        try {
            player.feed(input, 0.1);
            ADD_FAILURE() << path << " was clicked";
        } catch (const ScriptFile::Error& e) {
            // rfind from position 0 matches only at the start, so a message may go on after the
            // expected text.
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
}

TEST_F(ScriptPlayerTest, ASwipeDragsFromTheCarouselOverSeveralFramesAndReleases) {
    test::GameHarness harness;
    engine::SceneManager::current().registerScene("Controls", buildControls);
    harness.load("Controls");
    const glm::vec2 from = harness.component<engine::RectTransform>("Canvas/Carousel").screenRect().center();
    // The press takes frame 0, the drag runs up to the release at index swipeFrames, and one
    // further frame shows that no second release follows.
    auto seen = play("0 swipe -120\n", ScriptPlayer::swipeFrames + 2);
    EXPECT_TRUE(seen[0].down);
    EXPECT_EQ(seen[0].at, from);
    for (int f = 1; f < ScriptPlayer::swipeFrames; ++f) {
        EXPECT_TRUE(seen[std::size_t(f)].held && !seen[std::size_t(f)].up);
        EXPECT_LT(seen[std::size_t(f)].at.x, seen[std::size_t(f) - 1].at.x);  // moving left
    }
    const Seen& release = seen[ScriptPlayer::swipeFrames];
    EXPECT_TRUE(release.up);
    // The release lands exactly on the full distance, with y unchanged, so the steps of the drag
    // must not leave a rounding remainder.
    EXPECT_EQ(release.at, from + glm::vec2(-120, 0));
    EXPECT_FALSE(seen[ScriptPlayer::swipeFrames + 1].up);

    harness.load("Main");
    harness.scene();  // a scene with a carousel: fine; one without refuses the swipe
    engine::SceneManager::current().registerScene("Empty", [](engine::Scene&) {});
    harness.load("Empty");
    ScriptPlayer player(ScriptFile::parse("0 swipe 10\n", "t.txt", 540, 960));
    engine::Input input;
    // Parsing the swipe succeeds without any carousel; the error comes from the first feed, where
    // the line at time 0 falls due.
    EXPECT_THROW(player.feed(input, 0.1), ScriptFile::Error);
}

}  // namespace
}  // namespace huedrop::app
