// The screens' layout on a portrait phone and on other window sizes: every
// control on screen, none covering another, and each reachable by a press.
#include "ScreenChecks.h"

#include "engine/render/TextRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "scenes/CoverBuilder.h"
#include "scenes/PauseOverlay.h"
#include "scenes/UiBuilder.h"
#include "screens/FirstPlayGuide.h"
#include "screens/MainController.h"
#include "screens/UIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <vector>

namespace huedrop::test {
namespace {

// Allows half a pixel on each side for rounding: against an edge at 0, an x of -0.4 passes and
// -0.6 fails. A rectangle without width or height is never inside, so a control that has collapsed
// to nothing fails instead of slipping through.
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    const float e = 0.5f;
    return inner.width > 0 && inner.height > 0 && inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e && inner.y + inner.height <= outer.y + outer.height + e;
}

// Neighbours that touch, or share a sliver of up to half a pixel, do not count as overlapping. The
// shared part must be larger than that in both directions.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    const engine::Rect both = a.intersect(b);
    return both.width > 0.5f && both.height > 0.5f;
}

struct Size {
    int width, height;
};
// GoogleTest finds this by the type's namespace and uses it to print the parameter, so a failure
// names the window as 540x960 and not as raw bytes.
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// Each test runs once for every size in the list at the end. It builds its own harness from
// options(), so the window has its size before any scene is loaded and laid out.
class Layout : public ::testing::TestWithParam<Size> {
protected:
    GameHarness::Options options() const {
        GameHarness::Options o;
        o.width = GetParam().width;
        o.height = GetParam().height;
        return o;
    }
    static engine::Rect rect(GameHarness& h, const std::string& path) { return engine::RectTransform::rectOf(h.object(path)); }
    // Each control is on screen, apart from the others, and a press at its centre reaches it.
    static void expectSeparateReachableControls(GameHarness& h, const std::vector<std::string>& paths) {
        const engine::Rect screen = engine::RectTransform::screen();
        const auto& events = h.scene().findComponent<engine::EventSystem>();
        // Fatal, since the loop calls hitTest() through this pointer.
        ASSERT_NE(events, nullptr);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const engine::Rect r = rect(h, paths[i]);
            EXPECT_TRUE(inside(r, screen)) << paths[i];
            // Compares the object's address, so anything lying over the control's centre fails the
            // check, even when the two rectangles of the listed controls are apart.
            EXPECT_EQ(events->hitTest(r.center()), &h.object(paths[i])) << paths[i];
            // Starting at i + 1 looks at each pair once and never compares a control with itself:
            // three paths give three pairs.
            for (std::size_t j = i + 1; j < paths.size(); ++j) EXPECT_FALSE(overlap(r, rect(h, paths[j]))) << paths[i] << " / " << paths[j];
        }
    }
};

TEST_P(Layout, TheMenuShowsTheFirstGroupsGridAndTheMusicSwitch) {
    GameHarness h(options());
    // Written before the menu is loaded, which reads the stored scores as it opens. The ten scored
    // levels of each group are enough to open the eleventh tile, the endless one, as well.
    for (int g = 0; g < 4; ++g)
        for (int j = 0; j < 10; ++j) engine::Prefs::setInt(LevelCatalogue::levelId(g, j), INT_MAX);  // everything open
    h.load("Main");
    h.frame();
    std::vector<std::string> controls{"Canvas/Sound", "Canvas/SettingsButton"};
    for (int j = 0; j < 11; ++j) controls.push_back(levelPath(0, j));
    expectSeparateReachableControls(h, controls);
    const engine::Rect viewport = rect(h, "Canvas/Scroll-Snap");
    // Being on screen is not enough for a tile: it has to fit the carousel's viewport, the part in
    // which a page is seen.
    for (int j = 0; j < 11; ++j) EXPECT_TRUE(inside(rect(h, levelPath(0, j)), viewport)) << j;
    for (const char* label : {"Canvas/Title", "Canvas/Star Total", "Canvas/Header"}) {
        EXPECT_TRUE(inside(rect(h, label), engine::RectTransform::screen())) << label;
        EXPECT_FALSE(overlap(rect(h, label), rect(h, "Canvas/Sound"))) << label;
        EXPECT_FALSE(overlap(rect(h, label), rect(h, "Canvas/SettingsButton"))) << label;
        EXPECT_FALSE(overlap(rect(h, label), viewport)) << label;
    }
}

TEST_P(Layout, TheSettingsPanelAndItsQuestionFitWithEveryControlApart) {
    GameHarness h(options());
    h.load("Main");
    h.frame();
    h.click("Canvas/SettingsButton");
    h.frames(2);
    const std::string card = "Settings/Panel/Card";
    expectSeparateReachableControls(h, {card + "/CloseButton", card + "/Music/Switch", card + "/Sound effects/Switch",
                                        card + "/Shapes on blocks/Switch", card + "/Reduced motion/Switch", card + "/GuideButton",
                                        card + "/ResetButton"});
    EXPECT_TRUE(inside(rect(h, card), engine::RectTransform::screen()));
    for (const char* row : {"Music", "Sound effects", "Shapes on blocks", "Reduced motion"})
        EXPECT_FALSE(overlap(rect(h, card + "/" + row + "/Label"), rect(h, card + "/" + row + "/Switch"))) << row;
    h.click(card + "/ResetButton");
    h.frames(2);
    const std::string question = "Settings/Panel/Confirmation/Card";
    // The question lies over the settings card, so its buttons are checked on their own. A press
    // at their centres must reach them and not the card's controls beneath.
    expectSeparateReachableControls(h, {question + "/CancelButton", question + "/ConfirmButton"});
    EXPECT_TRUE(inside(rect(h, question), engine::RectTransform::screen()));
}

TEST_P(Layout, TheGuideFitsAndItsStripIsReachable) {
    GameHarness h(options());
    h.startLevel("0000");
    auto& guide = h.component<FirstPlayGuide>("Guide");
    // Brought up by hand, since starting a level directly does not show the guide.
    guide.show();
    h.frame();
    expectSeparateReachableControls(h, {"Guide/Overlay/TapStep/Strip"});
    EXPECT_TRUE(inside(rect(h, "Guide/Overlay/TapStep/Card"), engine::RectTransform::screen()));
    EXPECT_TRUE(inside(rect(h, "Guide/Overlay/TapStep/Strip/Pointer"), rect(h, "Guide/Overlay/TapStep/Strip")));
    // The pointer has to stay inside the strip and clear of the card, or the card would hide what
    // the guide is pointing at.
    EXPECT_FALSE(overlap(rect(h, "Guide/Overlay/TapStep/Card"), rect(h, "Guide/Overlay/TapStep/Strip/Pointer")));
    // Moves the guide on to its second step without a press, so that the banner can be measured.
    guide.tapShownColumn();
    h.frame();
    EXPECT_TRUE(inside(rect(h, "Guide/Overlay/BreakStep/Banner"), engine::RectTransform::screen()));
}

TEST_P(Layout, TheResultsScreenHasItsThreeButtonsBelowTheCard) {
    GameHarness h(options());
    // With every level of the group at its best score the next level is open, so all three buttons
    // are there to be reached.
    for (int j = 0; j < 10; ++j) engine::Prefs::setInt(LevelCatalogue::levelId(0, j), INT_MAX);
    finishedPlay("0000", "5");
    h.load("GameOver");
    h.frame();
    expectSeparateReachableControls(h, {"Canvas/MenuButton", "Canvas/RestartButton", "Canvas/NextButton"});
    for (const char* button : {"Canvas/MenuButton", "Canvas/RestartButton", "Canvas/NextButton"})
        EXPECT_FALSE(overlap(rect(h, button), rect(h, "Canvas/Card"))) << button;
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(inside(rect(h, "Canvas/Card/Finite/Stars/Star " + std::to_string(k + 1)), rect(h, "Canvas/Card")));
}

TEST_P(Layout, ThePauseOverlaysButtonsAreApartAndTheCounterIsOnScreen) {
    GameHarness h(options());
    // A small scene made for this test: the pause overlay on a bare canvas, without the play
    // field. It has to be registered under its name before load() can ask for it, and it needs an
    // event system because the reachability check looks for one.
    engine::SceneManager::current().registerScene("Host", [](engine::Scene& scene) {
        buildGameManager(scene);
        ui::eventSystem(scene);
        buildPauseOverlay(scene, ui::canvas(scene, "Canvas"));
    });
    finishedPlay("0000", "0");
    h.load("Host");
    h.frame();
    h.component<UIController>("Canvas/UIController").pauseGame();
    // The pause button is in the list together with the panel's buttons, so the open panel may not
    // cover it.
    expectSeparateReachableControls(h, {"Canvas/PauseButton", "Canvas/pausePanel/ResumeButton",
                                        "Canvas/pausePanel/RestartButton", "Canvas/pausePanel/MenuButton",
                                        "Canvas/pausePanel/SettingsButton"});
    EXPECT_TRUE(inside(rect(h, "Canvas/FPS"), engine::RectTransform::screen()));
}

// Where a label's line (its leading icon included) is drawn, as the renderer lays it out.
engine::Rect drawnLine(engine::TextRenderer& fonts, const engine::Text& text) {
    // The size includes the canvas's text scale, so the text is measured at the pixels it is drawn
    // with in this window.
    const int size = engine::TextLayout::pixelSize(text, engine::Canvas::textScaleFor(text.gameObject()));
    const glm::vec2 measured(fonts.measure(text.runs(), size));
    const engine::Rect box = engine::RectTransform::rectOf(text.gameObject());
    engine::Rect line = engine::TextLayout::place(text, box, measured);
    if (text.leadingIcon) {
        const engine::Rect icon = engine::TextLayout::placeIcon(text, box, measured);
        // The right edge is taken before x moves, so that the line grows to the left only. A line
        // at 100 with width 40 ends at 140; with its icon at 76 it becomes x 76 and width 64.
        const float right = line.x + line.width;
        line.x = std::min(line.x, icon.x);
        line.width = right - line.x;
    }
    return line;
}

TEST_P(Layout, HeadingsAndTotalsCentreOnTheirBoxes) {
    engine::TextRenderer fonts;
    // Without a font the lines cannot be measured, so the test is skipped and not failed.
    if (!fonts.available()) GTEST_SKIP() << "no font to measure with";
    struct Centred {
        std::string label, box;
    };
    const std::string world4 = "Canvas/Scroll-Snap/Theme 4", endless = levelPath(0, 10);
    const std::vector<Centred> menu{
        {"Canvas/Title", "Canvas/Header"},
        {"Canvas/Star Total/starsText", "Canvas/Header"},
        {"Canvas/Scroll-Snap/Theme 1/Title", "Canvas/Scroll-Snap/Theme 1/Heading"},
        {"Canvas/Scroll-Snap/Theme 1/Subtitle", "Canvas/Scroll-Snap/Theme 1/Heading"},
        {world4 + "/Unlock/Requirement", world4 + "/Unlock"},
        {world4 + "/Unlock/Progress", world4 + "/Unlock"},
        {endless + "/Title", endless},
        {endless + "/No Best", endless},
        {"Settings/Panel/Card/Title", "Settings/Panel/Card"},
        {"Settings/Panel/Confirmation/Card/Title", "Settings/Panel/Confirmation/Card"},
        {"Statistics/Panel/Card/Title", "Statistics/Panel/Card"},
        {"Statistics/Panel/Card/Stars Title", "Statistics/Panel/Card"},
        {"Statistics/Panel/Card/History Title", "Statistics/Panel/Card"},
    };
    // Totals of one, two and three digits: the star and the number centre together.
    for (const int stars : {0, 12, 57, 120}) {
        GameHarness h(options());
        // Each best score gives three stars, so 57 stars need 19 levels: j runs from 0 to 18,
        // which is all of group 0 and the first nine levels of group 1.
        for (int j = 0; j < stars / 3; ++j) engine::Prefs::setInt(LevelCatalogue::levelId(j / 10, j % 10), INT_MAX);
        h.load("Main");
        h.frame();
        // Makes sure the records gave the total this round is about before any label is measured.
        ASSERT_EQ(h.component<MainController>("Canvas").stars, stars);
        for (const Centred& c : menu) {
            // World 4 needs 60 stars, so its lock is measured at 0, 12 and 57 and passed over at
            // 120.
            if (!h.object(c.box).activeSelf()) continue;  // a world opened: its lock is gone
            const engine::Text& text = h.component<engine::Text>(c.label);
            // An empty label would have no line to centre, so its position would prove nothing.
            ASSERT_FALSE(text.plainText().empty()) << c.label;
            const engine::Rect line = drawnLine(fonts, text);
            const engine::Rect box = rect(h, c.box);
            EXPECT_NEAR(line.center().x, box.center().x, 2.0f) << c.label << " \"" << text.plainText() << "\" on " << c.box;
            EXPECT_TRUE(inside(line, box)) << c.label << " within " << c.box;
        }
        if (stars == 0) {
            // The total of nothing is no narrower than the others: the line is the star and a digit.
            EXPECT_TRUE(h.component<engine::Text>("Canvas/Star Total/starsText").leadingIcon != nullptr);
        }
    }
}

// A tall phone, a taller one, a landscape window and a small square. The lambda turns each into
// the test's name, and GoogleTest allows only letters, digits and underscores there, hence the
// plain x between the numbers.
INSTANTIATE_TEST_SUITE_P(Screens, Layout, ::testing::Values(Size{540, 960}, Size{1080, 2340}, Size{960, 540}, Size{400, 400}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
}  // namespace huedrop::test
