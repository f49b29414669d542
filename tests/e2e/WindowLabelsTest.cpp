// Every label a player reads, on every screen and in every theme: readable at
// 400x400 and the other screen shapes (its drawn size), apart from the other
// labels, and at least 4.5:1 against what is really drawn behind it (WCAG's
// relative luminance), found by drawing the screen with and without the label.
#include "WindowProbe.h"

#include "engine/prefs/PrefStore.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "screens/FirstPlayGuide.h"
#include "scenes/PlayMemo.h"
#include "screens/MainController.h"
#include "screens/MenuFeedback.h"
#include "screens/SettingsController.h"
#include "screens/UIController.h"
#include "shell/LevelCatalogue.h"
#include "shell/RecordKeys.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <sstream>

namespace huedrop::test {
namespace {

constexpr float readablePixels = 12.0f;  // the smallest text drawn, in screen pixels
// The bar for the faintest glyph pixel of a label, not for an average over it: one spot of pale
// background under a word is enough to fail.
constexpr double minimumContrast = 4.5;

// Undoes the sRGB curve, so that luminance() weighs linear light: a channel of 0.5 becomes about
// 0.214. Near black the curve is a straight line, hence the two branches.
double channel(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(engine::Color c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }
// The order of the arguments does not matter, as the lighter colour always goes on top. Equal
// colours give 1, white on black 1.05 / 0.05 = 21; the added 0.05 also keeps the divisor above
// zero.
double contrast(engine::Color a, engine::Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string pathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// A label inside a control that is shut (a locked level) is not for reading now.
bool insideShutControl(const engine::GameObject& object) {
    // Starts at the object itself, so a button or group sitting on the label's own object counts
    // as well as one further up.
    for (const engine::GameObject* o = &object; o; o = o->parent()) {
        if (const auto* button = o->getComponent<engine::Button>(); button && !button->interactable) return true;
        // A group counts as shut only when it is also faded. Labels in a group that takes no input
        // but shows at full alpha are still read.
        if (const auto* group = o->getComponent<engine::CanvasGroup>(); group && !group->interactable && group->alpha < 1.0f)
            return true;
    }
    return false;
}

// Assigning the parameters replaces the whole set, so the score has to be written after it. Both
// results screens call this before loading "GameOver".
void played(const std::string& levelId, const std::string& score) {
    GameManager::levelParameters = GameManager::buildLevelParameters(levelId);
    (*GameManager::levelParameters)["score"] = score;
}

// One screen in one state: which labels to read, under which object.
struct Screen {
    std::string name;
    std::function<void(GameHarness&)> setUp;  // from a fresh game to the state to read
    std::string root;                          // the labels under this object
};

// Nothing runs until the returned function is called with a started game. The level is the same
// for each theme; only the theme preference changes. The break step is reached through the tap
// step, by showing the guide and then tapping its column.
std::function<void(GameHarness&)> guideStep(int theme, int step) {
    return [theme, step](GameHarness& h) {
        engine::Prefs::setInt(RecordKeys::theme, theme);
        h.startLevel(LevelCatalogue::levelId(0, 0));
        auto& guide = h.component<FirstPlayGuide>("Guide");
        guide.show();
        if (step == FirstPlayGuide::Break) guide.tapShownColumn();
        h.seconds(0.6);
    };
}

// The entries capture by value because they are called after this function has returned, when its
// strings and helper lambdas are gone. Each one writes its records and theme before it loads a
// scene or starts a level.
std::vector<Screen> screensOfTheme(int theme) {
    const std::string t = std::to_string(theme);
    const std::string finite = LevelCatalogue::levelId(theme, 4), endless = LevelCatalogue::levelId(theme, 10);
    auto allOpen = [theme] {
        // Groups up to the theme get a record of 50 and the later ones 0: for theme 1, groups 0
        // and 1 get 50, groups 2 and 3 get 0.
        for (int g = 0; g < 4; ++g)
            for (int j = 0; j < 11; ++j) engine::Prefs::setInt(LevelCatalogue::levelId(g, j), g <= theme ? 50 : 0);
        engine::Prefs::setInt(RecordKeys::theme, theme);
    };
    auto menu = [](GameHarness& h) {
        h.load("Main");
        h.seconds(1.5);
    };
    auto play = [theme](GameHarness& h, const std::string& level) {
        engine::Prefs::setInt(RecordKeys::theme, theme);
        engine::Prefs::setInt(level, 3);
        h.startLevel(level);
        h.seconds(1.0);
    };
    return {
        {"menu " + t, [=](GameHarness& h) { allOpen(); menu(h); }, "Canvas"},
        {"locked menu " + t, [=](GameHarness& h) { engine::Prefs::setInt(RecordKeys::theme, theme); menu(h); }, "Canvas"},
        {"settings " + t,
         [=](GameHarness& h) {
             allOpen();
             menu(h);
             h.component<SettingsController>("Settings").open();
             h.frame();
         },
         "Settings/Panel/Card"},
        {"reset question " + t,
         [=](GameHarness& h) {
             allOpen();
             menu(h);
             h.component<SettingsController>("Settings").open();
             // Asked with the settings already open. The root is the question's own card, so the
             // settings labels are not read along with it.
             h.component<SettingsController>("Settings").askReset();
             h.frame();
         },
         "Settings/Panel/Confirmation/Card"},
        {"play " + t, [=](GameHarness& h) { play(h, finite); }, "Canvas"},
        {"endless play " + t, [=](GameHarness& h) { play(h, endless); }, "Canvas"},
        {"level banner " + t,
         [=](GameHarness& h) {
             engine::Prefs::setInt(RecordKeys::theme, theme);
             h.startLevel(finite);
             h.seconds(0.7);
         },
         "Canvas/Level Banner"},
        {"pause " + t,
         [=](GameHarness& h) {
             play(h, finite);
             h.component<UIController>("Canvas/UIController").pauseGame();
             h.frame();
         },
         "Canvas/pausePanel"},
        {"guide tap step " + t, guideStep(theme, FirstPlayGuide::Tap), "Guide/Overlay/TapStep"},
        {"guide break step " + t, guideStep(theme, FirstPlayGuide::Break), "Guide/Overlay/BreakStep"},
        {"toast " + t,
         [=](GameHarness& h) {
             engine::Prefs::setInt(RecordKeys::theme, theme);
             menu(h);
             h.component<MenuFeedback>("MenuFeedback").lockedTapped(theme, 1);
             h.seconds(0.3);
             // Guards the reading below it: a toast still fading would blend with the background
             // and measure fainter than it is when fully shown.
             EXPECT_GT(h.component<engine::CanvasGroup>("Canvas/Toast").alpha, 0.99f) << "the toast shows";
         },
         "Canvas/Toast"},
        {"results " + t,
         [=](GameHarness& h) {
             allOpen();
             // A new best: the card says so.
             PlayMemo::level = finite;
             // The score of 60 beats both this remembered best and the record of 50 that allOpen()
             // wrote for the same level.
             PlayMemo::bestBefore = 10;
             played(finite, "60");
             h.load("GameOver");
             h.seconds(1.0);
             EXPECT_TRUE(h.object("Canvas/Card/New Best").activeSelf()) << "the card shows the new best";
         },
         "Canvas"},
        {"endless results " + t,
         [=](GameHarness& h) {
             played(endless, "12");
             h.load("GameOver");
             h.seconds(1.0);
         },
         "Canvas"},
    };
}

// The part of the screen an object can show in: the screen, cut down by every carousel's viewport above it.
engine::Rect shownArea(const engine::GameObject& object) {
    // A label on a carousel panel that is slid away has no area left after the intersection, which
    // is how check() knows to pass over it.
    engine::Rect area = engine::RectTransform::screen();
    for (const engine::GameObject* o = object.parent(); o; o = o->parent())
        if (const auto* carousel = o->getComponent<engine::ScrollSnap>()) area = area.intersect(carousel->viewportRect());
    return area;
}

// Depth first, parents before children. An inactive or destroyed object ends its whole branch,
// while a text that fails the filter is only left out itself and its children are still visited.
// The pointers belong to the scene and are good only while it stays loaded.
std::vector<engine::Text*> labelsUnder(engine::GameObject& root) {
    std::vector<engine::Text*> out;
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
        if (!o.activeSelf() || o.destroyed()) return;
        if (auto* text = o.getComponent<engine::Text>();
            text && !text->plainText().empty() && text->color.a > 0.0f && engine::effectiveAlpha(o) > 0.01f && !insideShutControl(o))
            out.push_back(text);
        for (int i = 0; i < o.childCount(); ++i) walk(o.child(i));
    };
    walk(root);
    return out;
}

class Labels : public ScenePicture {
protected:
    engine::TextRenderer fonts;

    // Where the label's text is drawn, and at what size in pixels.
    std::pair<engine::Rect, float> drawn(const engine::Text& text) {
        // Placing may change the text's height, and the size follows in proportion: text of size
        // 20 that measures 24 high but is placed 18 high is drawn at 20 * 18 / 24 = 15 pixels.
        const int size = engine::TextLayout::pixelSize(text, engine::Canvas::textScaleFor(text.gameObject()));
        const glm::ivec2 measured = fonts.measure(text.runs(), size);
        const engine::Rect box = engine::RectTransform::rectOf(text.gameObject());
        const engine::Rect placed = engine::TextLayout::place(text, box, glm::vec2(measured));
        return {placed, measured.y > 0 ? float(size) * placed.height / float(measured.y) : 0.0f};
    }

    // What the label itself puts on the screen: where its ink lies, and the lowest
    // contrast between its glyphs and the pixels behind them (0 when no glyph shows).
    struct Ink {
        engine::Rect bounds;
        double lowestContrast = 0.0;
    };
    // Compares the given picture with a second one taken while the label is transparent. The game
    // must stand still between the two, since anything that moved would count as ink.
    Ink inkOf(engine::Text& text, const Picture& shown) {
        const engine::Color colour = text.color;
        text.color.a = 0.0f;
        const Picture behind = take("");
        // Put back at once, so that the label is there again in the pictures taken for the labels
        // after it.
        text.color = colour;
        const float alpha = colour.a * engine::effectiveAlpha(text.gameObject());
        const engine::Rect r = drawn(text).first;
        Ink ink;
        bool any = false, anyGlyph = false;
        int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
        // Looks two pixels beyond the text on each side, within the picture, to catch shadows and
        // edges: a box from y 10 to 30 is read from row 8 to row 32.
        for (int y = std::max(0, int(r.y) - 2); y < std::min(shown.height, int(r.y + r.height) + 3); ++y)
            for (int x = std::max(0, int(r.x) - 2); x < std::min(shown.width, int(r.x + r.width) + 3); ++x) {
                const engine::Color back = behind.at(float(x), float(y)), here = shown.at(float(x), float(y));
                if (distance(here, back) < 0.1f) continue;
                // The bounds grow before the glyph test below, so shadows and edges count towards
                // overlaps but not towards contrast.
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                any = true;
                // The glyphs' own pixels are drawn in the label's colour (its shadow and edges are not).
                const engine::Color ink_{colour.r * alpha + back.r * (1 - alpha), colour.g * alpha + back.g * (1 - alpha),
                                         colour.b * alpha + back.b * (1 - alpha), 1.0f};
                // Smoothed edge pixels lie between the two colours and are passed over here. With
                // a red of 1 at alpha 0.5 over 0.2, a glyph pixel should show 0.6.
                if (distance(here, ink_) > 0.06f) continue;
                const double ratio = contrast(ink_, back);
                // The first glyph pixel sets the value outright; a minimum taken against the
                // starting 0 would stay 0.
                ink.lowestContrast = anyGlyph ? std::min(ink.lowestContrast, ratio) : ratio;
                anyGlyph = true;
            }
        // Both ends are inclusive, hence the + 1: columns 10 to 19 are 10 wide. With no ink the
        // corners still hold their extreme start values, so the bounds are left as they were.
        if (any) ink.bounds = {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
        return ink;
    }

    // Each call starts its own game, so no screen inherits the scene of another. Without pixels,
    // only size and clipping are checked. A failed ASSERT leaves this function alone, and the test
    // goes on to the next screen.
    void check(const Screen& screen, int width, int height, bool pixels) {
        GameHarness::Options options;
        options.width = width;
        options.height = height;
        GameHarness game(options);
        screen.setUp(game);
        const std::string where = screen.name + " at " + std::to_string(width) + "x" + std::to_string(height);
        std::vector<engine::Text*> labels = labelsUnder(game.object(screen.root));
        ASSERT_FALSE(labels.empty()) << where;
        // Taken once, before a label is hidden, and shared by all the comparisons below.
        const Picture shown = pixels ? take("labels " + where) : Picture{};
        std::vector<std::pair<std::string, Ink>> inks;
        for (engine::Text* label : labels) {
            engine::Text& text = *label;
            const std::string name = pathOf(text.gameObject()) + " \"" + text.plainText() + "\" on " + where;
            const auto [rect, size] = drawn(text);
            const engine::Rect area = shownArea(text.gameObject()), inside = rect.intersect(area);
            if (inside.width <= 0.0f || inside.height <= 0.0f) continue;  // on another panel of a carousel
            EXPECT_GE(size, readablePixels) << name << ": too small";
            // One pixel of slack allows for rounding at the edge of a viewport or the screen.
            EXPECT_TRUE(inside.width >= rect.width - 1 && inside.height >= rect.height - 1) << name << " is cut off";
            if (!pixels) continue;
            const Ink ink = inkOf(text, shown);
            EXPECT_GE(ink.lowestContrast, minimumContrast) << name << ": too faint";
            // Compares with the labels before it only, which covers each pair once. Bounds that
            // merely touch do not count as an overlap.
            for (const auto& [other, otherInk] : inks) {
                const engine::Rect both = ink.bounds.intersect(otherInk.bounds);
                EXPECT_FALSE(both.width > 0.0f && both.height > 0.0f) << name << ": overlaps " << other;
            }
            inks.emplace_back(name, ink);
        }
    }
};

TEST_F(Labels, EveryLabelIsReadableApartAndStandsOutFromWhatIsDrawnBehindIt) {
    if (!fonts.available()) GTEST_SKIP() << "no font";
    // The 1080x2340 shape is the one checked without pixels, so contrast and overlaps are judged
    // on the three smaller shapes.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{400, 400}, {540, 960}, {960, 540}, {1080, 2340}})
        for (int theme = 0; theme < 4; ++theme)
            for (const Screen& screen : screensOfTheme(theme)) check(screen, w, h, w < 1000);
}

}  // namespace
}  // namespace huedrop::test
