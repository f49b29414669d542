// The panels of the play, the pause overlay and the results on every screen
// shape, read from the layout the scene computes: what a panel holds is drawn
// inside it, panels that show together keep apart, the panels are opaque (so
// nothing behind them reads through), and their headings are centred on them.
#include "ScreenChecks.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "play/ColumnsController.h"
#include "scenes/PlayMemo.h"
#include "screens/UIController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace huedrop::test {
namespace {

using engine::Rect;
using engine::RectTransform;

struct Size {
    int width, height;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

std::string describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " + std::to_string(r.height) + ")";
}

bool inside(const Rect& inner, const Rect& outer) {
    const float e = 0.5f;
    return inner.width > 0 && inner.height > 0 && inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e && inner.y + inner.height <= outer.y + outer.height + e;
}

bool overlap(const Rect& a, const Rect& b) {
    const Rect both = a.intersect(b);
    return both.width > 0.5f && both.height > 0.5f;
}

class PanelLayout : public ::testing::TestWithParam<Size> {
protected:
    GameHarness::Options options() const {
        GameHarness::Options o;
        o.width = GetParam().width;
        o.height = GetParam().height;
        return o;
    }
    static Rect rect(GameHarness& h, const std::string& path) { return RectTransform::rectOf(h.object(path)); }

    // Every picture and label shown under `group` (the group itself left out) lies inside the panel.
    static void expectDrawnInside(GameHarness& h, const std::string& group, const std::string& panel) {
        const Rect plate = rect(h, panel);
        EXPECT_TRUE(inside(plate, RectTransform::screen())) << panel << " " << describe(plate);
        std::function<void(engine::GameObject&, const std::string&)> walk = [&](engine::GameObject& o, const std::string& path) {
            if (!o.activeInHierarchy()) return;
            const Rect r = RectTransform::rectOf(o);
            // An empty rectangle (a meter's bar at nought) draws nothing.
            const bool drawn = (o.getComponent<engine::Image>() || o.getComponent<engine::Text>()) && r.width > 0 && r.height > 0;
            if (drawn && path != panel && path != group) {
                EXPECT_TRUE(inside(RectTransform::rectOf(o), plate))
                    << path << " " << describe(RectTransform::rectOf(o)) << " outside " << panel << " " << describe(plate);
            }
            for (engine::GameObject* child : o.children()) walk(*child, path + "/" + child->name());
        };
        walk(h.object(group), group);
    }

    static void expectOpaque(GameHarness& h, const std::string& panel) {
        EXPECT_EQ(h.component<engine::Image>(panel).color.a, 1.0f) << panel << " lets what lies behind it show";
    }

    // A centred label's text, whatever its width, is drawn about the middle of the panel.
    static void expectCentredOn(GameHarness& h, const std::string& heading, const std::string& panel) {
        const auto& text = h.component<engine::Text>(heading);
        EXPECT_EQ(text.align, engine::TextAlign::Center) << heading;
        const Rect box = rect(h, heading), plate = rect(h, panel);
        for (float share : {0.3f, 0.8f}) {
            const Rect drawn = engine::TextLayout::place(text, box, {box.width * share, box.height * 0.5f});
            EXPECT_LE(std::abs(drawn.center().x - plate.center().x), 2.0f)
                << heading << " drawn at " << describe(drawn) << " on " << panel << " " << describe(plate);
        }
    }
};

TEST_P(PanelLayout, ThePlaysPanelsHoldTheirLabelsAndKeepApart) {
    struct Case {
        const char* level;
        int best;
        std::vector<std::string> panels;  // the plates of the top row, with the pause button
    } cases[] = {
        {"0000", 0, {"Canvas/Counter Plate", "Canvas/StarMeter/Plate", "Canvas/PauseButton"}},
        {"0010", 7, {"Canvas/Counter Plate", "Canvas/highscoreUI/Plate", "Canvas/PauseButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameHarness h(options());
        if (c.best) engine::Prefs::setInt(c.level, c.best);
        h.startLevel(c.level);
        h.frames(2);
        for (std::size_t i = 0; i < c.panels.size(); ++i) {
            ASSERT_TRUE(h.object(c.panels[i]).activeInHierarchy()) << c.panels[i];
            for (std::size_t j = i + 1; j < c.panels.size(); ++j)
                EXPECT_FALSE(overlap(rect(h, c.panels[i]), rect(h, c.panels[j])))
                    << c.panels[i] << " " << describe(rect(h, c.panels[i])) << " / " << c.panels[j] << " " << describe(rect(h, c.panels[j]));
        }
        for (const char* label : {"Canvas/scoreText", "Canvas/Counter Caption"}) {
            EXPECT_TRUE(inside(rect(h, label), rect(h, "Canvas/Counter Plate"))) << label << " " << describe(rect(h, label));
            expectCentredOn(h, label, "Canvas/Counter Plate");
        }
        expectOpaque(h, "Canvas/Counter Plate");
        const std::string side = c.best ? "Canvas/highscoreUI" : "Canvas/StarMeter";
        expectDrawnInside(h, side, side + "/Plate");
        expectOpaque(h, side + "/Plate");
    }
}

TEST_P(PanelLayout, TheBannerHoldsItsWordsCentredAndIsDrawnOverTheBlocks) {
    GameHarness h(options());
    h.startLevel("0209");
    h.seconds(0.6);  // the banner in full
    const std::string banner = "Canvas/Level Banner";
    ASSERT_EQ(h.component<engine::CanvasGroup>(banner).alpha, 1.0f);
    expectDrawnInside(h, banner, banner + "/Plate");
    expectOpaque(h, banner + "/Plate");
    expectCentredOn(h, banner + "/Title", banner + "/Plate");
    expectCentredOn(h, banner + "/Subtitle", banner + "/Plate");
    // The world is drawn between the canvases of negative sorting order and the rest.
    const engine::Canvas* layer = engine::Canvas::of(h.object(banner));
    ASSERT_NE(layer, nullptr);
    EXPECT_GE(layer->sortingOrder, 0) << "the banner's layer is drawn under the world";
}

TEST_P(PanelLayout, ThePauseOverlaysTitleAndButtonsStandOnAnOpaqueCard) {
    GameHarness h(options());
    h.startLevel("0104");
    h.frames(2);
    h.component<UIController>("Canvas/UIController").pauseGame();
    h.frame();
    const std::string card = "Canvas/pausePanel/Card";
    expectDrawnInside(h, "Canvas/pausePanel", card);
    expectOpaque(h, card);
    expectCentredOn(h, "Canvas/pausePanel/Title", card);
    EXPECT_FALSE(overlap(rect(h, card), rect(h, "Canvas/PauseButton"))) << "the pause button stays clear of the card";
}

TEST_P(PanelLayout, TheResultsCardHoldsItsTextsCentredAndAnEndlessPlayHasNoNext) {
    struct Case {
        const char* level;
        const char* score;
        const char* world;
        std::vector<std::string> headings;
    } cases[] = {
        {"0009", "6", "WORLD 1", {"Canvas/Card/World", "Canvas/Card/Finite/levelText", "Canvas/Card/Finite/Title"}},
        {"0310", "12", "WORLD 4", {"Canvas/Card/World", "Canvas/Card/Infinite/Title"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameHarness h(options());
        // The play beat an earlier best: every line of the card shows.
        engine::Prefs::setInt(c.level, std::stoi(c.score));
        PlayMemo::level = c.level;
        PlayMemo::bestBefore = 2;
        finishedPlay(c.level, c.score);
        h.load("GameOver");
        h.seconds(2.0);  // the stars have landed
        PlayMemo::level.clear();
        PlayMemo::bestBefore.reset();
        ASSERT_TRUE(h.object("Canvas/Card/New Best").activeInHierarchy());
        expectDrawnInside(h, "Canvas/Card", "Canvas/Card");
        expectOpaque(h, "Canvas/Card");
        EXPECT_EQ(h.component<engine::Text>("Canvas/Card/World").plainText(), c.world);
        for (const std::string& heading : c.headings) expectCentredOn(h, heading, "Canvas/Card");

        const bool endless = LevelCatalogue::indices(c.level).second == 10;
        EXPECT_EQ(h.object("Canvas/NextButton").activeInHierarchy(), !endless);
        std::vector<std::string> row{"Canvas/MenuButton", "Canvas/RestartButton"};
        if (!endless) row.push_back("Canvas/NextButton");
        // The row that shows is centred under the card, its buttons apart and off it.
        const float middle = (rect(h, row.front()).center().x + rect(h, row.back()).center().x) / 2.0f;
        EXPECT_LE(std::abs(middle - rect(h, "Canvas/Card").center().x), 2.0f);
        for (std::size_t i = 0; i < row.size(); ++i) {
            EXPECT_TRUE(inside(rect(h, row[i]), RectTransform::screen())) << row[i];
            EXPECT_FALSE(overlap(rect(h, row[i]), rect(h, "Canvas/Card"))) << row[i];
            for (std::size_t j = i + 1; j < row.size(); ++j) EXPECT_FALSE(overlap(rect(h, row[i]), rect(h, row[j]))) << row[i] << " / " << row[j];
        }
    }
}

// A phone upright (390 x 844 at 3x), a small phone, a tablet, a phone on its
// side, the desktop's window, and a wide window.
INSTANTIATE_TEST_SUITE_P(Screens, PanelLayout,
                         ::testing::Values(Size{1170, 2532}, Size{360, 640}, Size{820, 1180}, Size{844, 390}, Size{540, 960},
                                           Size{960, 540}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
}  // namespace huedrop::test
