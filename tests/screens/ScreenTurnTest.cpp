// A turn of the screen or a new window size, at any moment: the play field, its
// panels and the menus are laid again at once and nothing leaves the screen;
// every control a finger reaches is a thumb wide; a phone held wide gets a card
// that pauses play; sizes past reason are refused or cut, never laid out as NaN.
#include "ScreenChecks.h"

#include "engine/core/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldPass.h"
#include "engine/time/Clock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "play/ColumnsController.h"
#include "scenes/GameSceneLayout.h"
#include "screens/FirstPlayGuide.h"
#include "screens/UIController.h"
#include "support/engine/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace huedrop::test {
namespace {
using engine::Rect;
using engine::RectTransform;
using engine::Screen;
namespace layout = gamelayout;

// Changes the size of the global Screen while a scene runs and measures what the next frames make
// of it. Helpers project world boxes through the camera and compare them with interface
// rectangles, both in pixels with y running down from the top. Others walk the object tree and ask
// the event system which control a press would really hit. Each change of size needs at least one
// frame before anything is measured, because the layout and the camera follow in the frame step.
constexpr float thumb = 44.0f;  // the least a finger can aim at, in the platform's points

// Allows half a pixel on each side for rounding: on a screen 540 wide a right edge at 540.4 passes
// and one at 540.6 fails.
bool inside(const Rect& inner, const Rect& outer) {
    const float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

// Rectangles that only touch, or share a sliver of up to half a pixel in either direction, do not
// count as overlapping.
bool overlap(const Rect& a, const Rect& b) {
    const Rect both = a.intersect(b);
    return both.width > 0.5f && both.height > 0.5f;
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

// The size the engine holds now, which can differ from the one a test asked for when that was
// refused or cut.
std::string shape() { return std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()); }

// The screen rectangle of a box of the world, as the camera shows it now.
Rect onScreen(GameHarness& h, glm::vec3 low, glm::vec3 high) {
    const auto& camera = h.component<engine::Camera>("Camera");
    // Built from the camera and screen of this moment, so a rectangle taken before a turn is
    // worthless after it.
    const glm::mat4 vp = engine::WorldPass::viewProjection(camera, Screen::width(), Screen::height());
    auto project = [&](glm::vec3 p) {
        const glm::vec4 ndc = vp * glm::vec4(p, 1.0f);
        // Maps -1..1 to pixels and flips y: on 540x960 the point (0, 0) lands at (270, 480), and y
        // = 1 lands on the top edge, 0. There is no division by w, which holds for an orthographic
        // camera, where w stays 1.
        return glm::vec2((ndc.x + 1.0f) / 2.0f * float(Screen::width()), (1.0f - ndc.y) / 2.0f * float(Screen::height()));
    };
    const glm::vec2 a = project(low), b = project(high);
    // The flip gives the low corner the larger screen y, so minimum and absolute difference are
    // needed to keep the origin at the top left and the size positive.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

ColumnsController& field(GameHarness& h) { return h.component<ColumnsController>("Columns"); }

// The world the columns take, from the floor up to `top`, one half block either side of the outer columns.
Rect columnsArea(GameHarness& h, float top) {
    ColumnsController& columns = field(h);
    // Start values beyond any column, so the first anchor replaces both; the field must have at
    // least one column for the result to mean anything.
    float left = 1e9f, right = -1e9f;
    for (auto& anchor : columns.columns) {
        left = std::min(left, anchor->position().x);
        right = std::max(right, anchor->position().x);
    }
    // The anchors mark the middle of their columns, so half a block is added outside the two outer
    // ones.
    const float half = layout::blockEdge / 2;
    return onScreen(h, {left - half, layout::floorTop, 0.0f}, {right + half, top, 0.0f});
}

// The play's panels over the field, those that show.
std::vector<std::string> shownPanels(GameHarness& h) {
    // A panel whose parent is off drops out too, so a hidden meter takes its plate with it and the
    // list fits the level in play.
    std::vector<std::string> shown;
    for (const char* path : {"Canvas/Counter Plate", "Canvas/scoreText", "Canvas/Counter Caption", "Canvas/StarMeter",
                             "Canvas/StarMeter/Plate", "Canvas/highscoreUI", "Canvas/highscoreUI/Plate", "Canvas/PauseButton",
                             "Canvas/FPS Plate"})
        if (h.object(path).activeInHierarchy()) shown.push_back(path);
    return shown;
}

void expectPanelsOnScreenAndOffTheField(GameHarness& h) {
    const Rect screen = RectTransform::screen();
    // Cut to the screen: the columns are measured up to the highest block top, and a part above
    // the view is nothing a panel could cover.
    const Rect columns = columnsArea(h, layout::highestBlockTop).intersect(screen);
    for (const std::string& path : shownPanels(h)) {
        const Rect r = RectTransform::rectOf(h.object(path));
        EXPECT_TRUE(inside(r, screen)) << path << " " << describe(r) << " on " << shape();
        EXPECT_FALSE(overlap(r, columns)) << path << " " << describe(r) << " covers the columns " << describe(columns) << " on " << shape();
    }
}

// A full column of twelve, the floor and the goal line are all in view.
void expectTheStackInView(GameHarness& h) {
    // Measured to the goal line and not to the highest block top: blocks piled above the line may
    // leave the view.
    const Rect stack = columnsArea(h, layout::goalHeight);
    EXPECT_TRUE(inside(stack, RectTransform::screen())) << describe(stack) << " on " << shape();
}

// Every control a press at its centre reaches, on every interface root.
std::vector<engine::GameObject*> reachableControls(GameHarness& h) {
    // The scene must hold an event system, since walk() uses the pointer for every control it
    // meets.
    const auto* events = h.scene().findComponent<engine::EventSystem>();
    std::vector<engine::GameObject*> found;
    // A std::function because the lambda calls itself by name for the children.
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
        // Ends the whole branch: nothing below an inactive object is active in the hierarchy.
        if (!o.activeInHierarchy()) return;
        // The hit test must give back this very object. A control with something else on top of
        // its centre is left out, which is how the turn card empties the list of all that lies
        // under it.
        if (engine::EventSystem::takesPointer(o) && events->hitTest(RectTransform::rectOf(o).center()) == &o) found.push_back(&o);
        for (engine::GameObject* child : o.children()) walk(*child);
    };
    for (engine::GameObject* root : h.scene().roots()) walk(*root);
    return found;
}

// Climbs to the root and joins the names on the way back, giving the same form of path that
// h.object() takes.
std::string pathOf(const engine::GameObject& o) { return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name(); }

struct Shape {
    int width, height;
};

class ScreenTurn : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenTurn, TheFieldItsPanelsAndItsStripsFollowEveryTurnDuringPlay) {
    GameHarness h;
    h.startLevel(GetParam());
    // Waits for as many spawns as there are columns, so blocks are in play when the first turn
    // comes.
    ASSERT_TRUE(h.runUntil([&] { return int(h.events("spawn").size()) >= field(h).amountOfColumns; }, 2.0));
    const Shape turns[] = {{540, 960}, {960, 540}, {540, 960}, {1280, 720}, {1024, 768}, {1080, 2340}, {2532, 1170}};
    int tapsOnAFallingBlock = 0;
    for (const Shape& turn : turns) {
        Screen::setSize(turn.width, turn.height);
        h.frame();
        expectPanelsOnScreenAndOffTheField(h);
        expectTheStackInView(h);
        // The tap hints mark the strips: each sits in its own column's share of the width.
        ColumnsController& columns = field(h);
        const std::string hints = columns.amountOfColumns == 2 ? "Canvas/twoColumnsUI/Hints/Tap " : "Canvas/threeColumnsUI/Hints/Tap ";
        // Taps are shared out by equal strips: with two columns on 960 pixels each is 480 wide,
        // the last runs from 480 to 960, and the tap below lands in its middle at 720.
        const float strip = float(Screen::width()) / float(columns.amountOfColumns);
        for (int i = 0; i < columns.amountOfColumns; ++i) {
            const float x = RectTransform::rectOf(h.object(hints + std::to_string(i + 1))).center().x;
            // The lower bound is included and the upper one is not, so a centre on a border
            // belongs to one strip only.
            EXPECT_GE(x, strip * float(i)) << i << " on " << shape();
            EXPECT_LT(x, strip * float(i + 1)) << i << " on " << shape();
        }
        // A tap in the last strip of the new width recolours the last column's falling block.
        const int last = columns.amountOfColumns - 1;
        // A block counts as falling while its body is not kinematic. If the last column has none
        // at this turn the tap is still made but nothing is asked of it.
        bool falling = false;
        for (auto& record : columns.objectsForColumn(last))
            falling = falling || !record->Type->requireComponent<engine::Rigidbody>().isKinematic();
        // Events pile up over the whole run, so the tap is judged by the growth of the list.
        const std::size_t before = h.events("recolor").size();
        h.tap(float(Screen::width()) - strip / 2);
        h.frames(2);
        const auto recolors = h.events("recolor");
        if (falling) {
            ++tapsOnAFallingBlock;
            // An ASSERT, because the next line reads the last entry and needs that entry to be
            // this tap's.
            ASSERT_EQ(recolors.size(), before + 1) << shape();
            EXPECT_EQ(recolors.back()["column"], last) << shape();
        }
    }
    EXPECT_GT(tapsOnAFallingBlock, 0) << "no tap met a falling block: the strips went unchecked";
    EXPECT_EQ(h.errorCount(), 0);
}

// The fourth character picks the name: '3' in "0003" gives Finite, '0' in "0010" gives Endless.
// Another level id would need a rule of its own, as GoogleTest wants the names in a suite to be
// unique.
INSTANTIATE_TEST_SUITE_P(Levels, ScreenTurn, ::testing::Values("0003", "0010"),
                         [](const auto& info) { return std::string(info.param[3] == '3' ? "Finite" : "Endless"); });

TEST(ScreenTurnShake, ALandingsShakeDuringATurnComesToRestOnTheNewFraming) {
    GameHarness h;
    h.startLevel("0010");
    ASSERT_TRUE(h.runUntil([&] { return !h.events("land").empty(); }, 5.0));
    // The shake began with that landing and is still running: turn now.
    Screen::setSize(960, 540);
    h.frame();
    // Time for the shake to run out. One that came to rest on a camera position from before the
    // turn would leave the stack or the panels out of place here.
    h.seconds(0.5);
    expectTheStackInView(h);
    expectPanelsOnScreenAndOffTheField(h);
    // And back, during another one.
    const std::size_t landed = h.events("land").size();
    // Waits for a landing later than those already counted, so the turn back also meets a shake at
    // its start.
    ASSERT_TRUE(h.runUntil([&] { return h.events("land").size() > landed; }, 5.0));
    Screen::setSize(540, 960);
    h.frame();
    h.seconds(0.5);
    expectTheStackInView(h);
    expectPanelsOnScreenAndOffTheField(h);
}

// A screen and what the player has open on it.
struct ControlCase {
    const char* name;
    Shape screen;
    // Pixels per point, the factor between the thumb's size and the rectangles measured.
    float ratio;
    bool handheld;
};
// GoogleTest finds this through the argument's namespace and prints the case's name instead of its
// raw bytes.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class ThumbWide : public ::testing::TestWithParam<ControlCase> {
protected:
    void SetUp() override {
        GameHarness::Options o;
        o.width = GetParam().screen.width;
        o.height = GetParam().screen.height;
        harness.emplace(o);
        // Pixel ratio and handheld flag are set on the global Screen after the harness is built
        // and before the test loads its first scene, so every scene starts with them.
        Screen::setPixelRatio(GetParam().ratio);
        Screen::setHandheld(GetParam().handheld);
    }
    GameHarness& h() { return *harness; }
    // Every control reachable now is at least a thumb across, in the platform's points.
    void expectThumbWide(const std::string& state) {
        const auto controls = reachableControls(h());
        // Without this an empty list would pass the loop below with nothing measured.
        EXPECT_FALSE(controls.empty()) << state;
        // In pixels: 44 points are 132 at ratio 3, 88 at ratio 2 and 44 at ratio 1.
        const float least = thumb * Screen::pixelRatio();
        for (engine::GameObject* control : controls) {
            const Rect r = RectTransform::rectOf(*control);
            EXPECT_GE(r.width, least - 0.01f) << state << ": " << pathOf(*control) << " " << describe(r);
            EXPECT_GE(r.height, least - 0.01f) << state << ": " << pathOf(*control) << " " << describe(r);
            EXPECT_TRUE(inside(r.intersect(RectTransform::screen()), RectTransform::screen()));
        }
    }
    std::optional<GameHarness> harness;
};

TEST_P(ThumbWide, EveryControlAFingerReachesInEveryScene) {
    // Eleven a group, the ten finite levels and the endless one at index 10. A button left shut
    // might not take the pointer and would then escape the measuring.
    for (int g = 0; g < 4; ++g)
        for (int j = 0; j < 11; ++j) engine::Prefs::setInt(LevelCatalogue::levelId(g, j), INT_MAX);  // everything open
    h().load("Main");
    h().frame();
    expectThumbWide("the menu");
    // The last of the four panels, counted from zero; the second that follows lets the carousel
    // settle before its buttons are measured.
    h().component<engine::ScrollSnap>("Canvas/Scroll-Snap").goToPanel(3);
    h().seconds(1.0);
    expectThumbWide("the menu's last world");
    h().click("Canvas/SettingsButton");
    h().frames(2);
    expectThumbWide("the menu's settings");
    // This button sits in the settings panel opened just above, so the order of these clicks
    // matters.
    h().click("Settings/Panel/Card/ResetButton");
    h().frames(2);
    expectThumbWide("the reset's question");

    h().startLevel("0000");
    h().frame();
    expectThumbWide("play");
    h().component<UIController>("Canvas/UIController").pauseGame();
    h().frame();
    expectThumbWide("the pause overlay");
    h().click("Canvas/pausePanel/SettingsButton");
    h().frames(2);
    expectThumbWide("the pause overlay's settings");

    // A new start of the level leaves the pause and its settings behind; otherwise they would
    // still lie over the guide.
    h().startLevel("0000");
    h().component<FirstPlayGuide>("Guide").show();
    h().frame();
    expectThumbWide("the first-play guide");

    finishedPlay("0000", "5");
    h().load("GameOver");
    h().frame();
    expectThumbWide("the results");
}

// Divided by the ratio these are sizes in points: 390x844 for the upright phone, 360x640 for the
// small one. PhoneHeldWide has the very values with which PhoneTurn finds the turn card to be the
// only control reached.
INSTANTIATE_TEST_SUITE_P(Screens, ThumbWide,
                         ::testing::Values(ControlCase{"PhoneUpright", {1170, 2532}, 3.0f, true},
                                           ControlCase{"SmallPhoneUpright", {720, 1280}, 2.0f, true},
                                           ControlCase{"PhoneHeldWide", {2532, 1170}, 3.0f, true},
                                           ControlCase{"TabletHeldWide", {2048, 1536}, 2.0f, true},
                                           ControlCase{"DesktopWindow", {1280, 720}, 1.0f, false},
                                           ControlCase{"DesktopHighDensity", {2560, 1440}, 2.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class PhoneTurn : public ::testing::Test {
protected:
    PhoneTurn() {
        GameHarness::Options o;
        o.width = 1170;
        o.height = 2532;
        harness.emplace(o);
        Screen::setPixelRatio(3.0f);
        Screen::setHandheld(true);
    }
    GameHarness& h() { return *harness; }
    // The card has a root of its own, outside the Canvas, and the tests look it up under this path
    // in the menu, the play and the results alike.
    bool cardShown() { return h().object("Turn Card/Card").activeInHierarchy(); }
    std::optional<GameHarness> harness;
};

TEST_F(PhoneTurn, HeldWideTheCardPausesPlayTakesEveryPressAndTurningBackLeavesThePauseOverlay) {
    h().startLevel("0010");
    h().seconds(0.5);
    ASSERT_FALSE(cardShown());
    Screen::setSize(2532, 1170);
    h().frame();
    EXPECT_TRUE(cardShown());
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    ASSERT_FALSE(h().events("turnCard").empty());
    EXPECT_EQ(h().events("turnCard").back()["shown"], true);
    // Under the card nothing is reached: not the pause button, not a strip, not the overlay's buttons.
    const std::vector<engine::GameObject*> reachable = reachableControls(h());
    // Must stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(reachable.size(), 1u);
    EXPECT_EQ(pathOf(*reachable.front()), "Turn Card/Card");
    expectPanelsOnScreenAndOffTheField(h());
    const std::size_t recolors = h().events("recolor").size();
    const std::size_t pauses = h().events("pause").size();
    // A point in the first column's strip: a press that got through the card could recolour a
    // falling block there.
    h().tap(100.0f, 600.0f);
    // The centre of the Resume button under the card; if the press reached it, time would run
    // again and the check of the time scale below would fail.
    h().tap(float(RectTransform::rectOf(h().object("Canvas/pausePanel/ResumeButton")).center().x),
            float(RectTransform::rectOf(h().object("Canvas/pausePanel/ResumeButton")).center().y));
    h().frames(4);
    EXPECT_EQ(h().events("recolor").size(), recolors);
    EXPECT_EQ(h().events("pause").size(), pauses);
    EXPECT_EQ(engine::Time::timeScale(), 0.0);

    Screen::setSize(1170, 2532);
    h().frame();
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(h().events("turnCard").back()["shown"], false);
    EXPECT_TRUE(h().object("Canvas/pausePanel").activeInHierarchy()) << "the player comes back to the pause overlay";
    expectPanelsOnScreenAndOffTheField(h());
    h().click("Canvas/pausePanel/ResumeButton");
    h().frames(2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
}

TEST_F(PhoneTurn, OnTheMenuAndTheResultsTheCardCoversEverythingWhileHeldWide) {
    for (const char* scene : {"Main", "GameOver"}) {
        // Without a finished play the results screen would send the player to the menu.
        if (std::string(scene) == "GameOver") finishedPlay("0000", "5");
        // The first pass leaves the screen wide, so the second must be set upright again before
        // its scene loads.
        Screen::setSize(1170, 2532);
        h().load(scene);
        h().frame();
        EXPECT_FALSE(cardShown()) << scene;
        Screen::setSize(2532, 1170);
        h().frame();
        EXPECT_TRUE(cardShown()) << scene;
        const std::vector<engine::GameObject*> reachable = reachableControls(h());
        ASSERT_EQ(reachable.size(), 1u) << scene;
        EXPECT_EQ(pathOf(*reachable.front()), "Turn Card/Card") << scene;
    }
}

TEST_F(PhoneTurn, APageDotTurnsTheMenuToItsWorld) {
    h().load("Main");
    h().frame();
    auto& carousel = h().component<engine::ScrollSnap>("Canvas/Scroll-Snap");
    // Goes to both ends first, then to the inner worlds, and taps dot 1 twice: the second tap is
    // on the world already shown and must leave it there.
    for (int world : {3, 0, 2, 1, 1}) {
        const std::string dot = "Canvas/Page Dots/Dot " + std::to_string(world + 1);
        const Rect r = RectTransform::rectOf(h().object(dot));
        EXPECT_GE(std::min(r.width, r.height), thumb * 3.0f) << dot;
        // A tap on the current world may add no record, so the count tells whether there is a new
        // one to look at.
        const std::size_t pages = h().events("record").size();
        h().tap(r.center().x, r.center().y);
        ASSERT_TRUE(h().runUntil([&] { return carousel.currentPanel() == world && !carousel.dragging(); }, 2.0)) << dot;
        // The world is the menu's record as after a swipe.
        if (h().events("record").size() > pages) {
            EXPECT_EQ(h().events("record").back()["value"], world) << dot;
        }
        // The panel aimed at agrees with the one shown, so the carousel is not about to move on.
        EXPECT_EQ(carousel.targetPanel(), world);
    }
}

TEST(ScreenSizesPastReason, NoSizeMidPlayMakesALayoutOfNaNAndBadOnesAreNamed) {
    GameHarness h;
    h.startLevel("0010");
    h.seconds(0.5);
    struct Case {
        int width, height;
        // True where the size must be reported: zero, negative, or 20000 a side. Sides of 1 and
        // 10000 pass without a word, however odd the shape.
        bool warned;
    } cases[] = {{1, 1, false}, {10000, 10000, false}, {10000, 1, false}, {1, 10000, false},
                 {0, 0, true},  {-40, 900, true},      {20000, 20000, true}, {540, 960, false}};
    for (const Case& c : cases) {
        // A new capture for each size, so a warning is counted only for the size that caused it.
        engine::test::LogCapture log;
        Screen::setSize(c.width, c.height);
        h.frames(3);
        // Fails both ways, on a missing warning and on one that a good size should not raise.
        EXPECT_EQ(!log.err().empty(), c.warned) << c.width << "x" << c.height << ": " << log.err();
        EXPECT_GE(Screen::width(), 1);
        EXPECT_LE(Screen::width(), Screen::largestSide);
        for (engine::GameObject* object : h.scene().objects()) {
            // Only interface objects have a rectangle to check; blocks and other world objects are
            // passed over.
            if (!object->getComponent<RectTransform>()) continue;
            const Rect r = RectTransform::rectOf(*object);
            ASSERT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height))
                << pathOf(*object) << " on " << c.width << "x" << c.height;
        }
        const auto& camera = h.component<engine::Camera>("Camera");
        // The size must be above zero as well as finite, because the projection divides by it.
        EXPECT_TRUE(std::isfinite(camera.orthographicSize) && camera.orthographicSize > 0.0f);
    }
    // The refused sizes were logged but must not count as errors.
    EXPECT_EQ(h.errorCount(), 0);
    // The last case put the screen back to 540x960, so the panels are judged on an ordinary size
    // after all the odd ones.
    expectPanelsOnScreenAndOffTheField(h);
    const std::size_t spawns = h.events("spawn").size();
    ASSERT_TRUE(h.runUntil([&] { return h.events("spawn").size() > spawns; }, 5.0)) << "play goes on";
}

}  // namespace
}  // namespace huedrop::test
