// Every card of the menu stands out from the background behind it on every
// theme, open or locked: its rim against the theme's background picture, as
// the menu's background image shows it (its picture and its tint), at least 3:1.
#include "ScreenChecks.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "screens/CardEdge.h"
#include "screens/MainController.h"
#include "shell/RecordKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace huedrop::test {
namespace {

// WCAG's relative luminance and contrast ratio, worked out here rather than taken from the game.
double channel(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(engine::Color c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }
double ratio(engine::Color a, engine::Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The lowest contrast of a colour against what the background image draws behind a rectangle of the screen.
double lowestAgainstBackground(engine::Color colour, const engine::Image& background, const engine::Rect& r) {
    const engine::Sprite& picture = *background.sprite;
    const engine::Rect screen = engine::RectTransform::screen();
    double lowest = 21.0;
    for (float y = r.y; y < r.y + r.height; y += 1.0f)
        for (float x = r.x; x < r.x + r.width; x += 4.0f) {
            const int px = std::clamp(int((x - screen.x) / screen.width * float(picture.width)), 0, picture.width - 1);
            const int py = std::clamp(int((y - screen.y) / screen.height * float(picture.height)), 0, picture.height - 1);
            const std::uint32_t p = picture.pixels[std::size_t(py * picture.width + px)];
            const engine::Color behind{float(p & 0xff) / 255 * background.color.r, float((p >> 8) & 0xff) / 255 * background.color.g,
                                       float((p >> 16) & 0xff) / 255 * background.color.b, 1};
            lowest = std::min(lowest, ratio(colour, behind));
        }
    return lowest;
}

class CardEdges : public ScreenTest {};

TEST_F(CardEdges, EveryCardsRimStandsOutFromTheBackgroundOnEveryThemeOpenOrLocked) {
    for (int theme = 0; theme < 4; ++theme)
        for (const bool open : {true, false}) {
            if (theme == 0 && !open) continue;  // the first world is never locked
            const std::string where = "World " + std::to_string(theme + 1) + (open ? " open" : " locked");
            fresh();
            if (open)
                for (int g = 0; g <= theme; ++g)
                    for (int j = 0; j < 10; ++j) engine::Prefs::setInt(LevelCatalogue::levelId(g, j), INT_MAX);
            engine::Prefs::setInt(RecordKeys::theme, theme);
            h().load("Main");
            auto& menu = h().component<MainController>("Canvas");
            auto& snap = h().component<engine::ScrollSnap>("Canvas/Scroll-Snap");
            ASSERT_TRUE(h().runUntil([&] { return snap.currentPanel() == theme && !menu.transition; }, 5.0)) << where;
            const auto& background = h().component<engine::Image>("Canvas/BG");
            ASSERT_EQ(background.color.r, open ? 1.0f : 0.25f) << where << ": the background as the menu tints it";

            const std::string panel = "Canvas/Scroll-Snap/Theme " + std::to_string(theme + 1);
            std::vector<std::string> cards{"Canvas/Header", "Canvas/Sound", "Canvas/SettingsButton", "Canvas/DailyButton",
                                           "Canvas/StatsButton", panel + "/Heading"};
            if (theme < 3) cards.push_back("Canvas/Swipe Hint");
            for (int j = 0; j < 11; ++j) cards.push_back(panel + "/Level " + std::to_string(j + 1) + " Plate");
            if (!open) cards.push_back(panel + "/Unlock");
            for (const std::string& card : cards) {
                ASSERT_TRUE(h().object(card).activeSelf()) << card << ", " << where;
                const engine::GameObject* edge = h().object(card).findChild("Edge");
                ASSERT_NE(edge, nullptr) << card << " has a rim, " << where;
                const engine::Rect outer = engine::RectTransform::rectOf(*edge), inner = engine::RectTransform::rectOf(h().object(card));
                EXPECT_TRUE(outer.x < inner.x && outer.y < inner.y && outer.x + outer.width > inner.x + inner.width &&
                            outer.y + outer.height > inner.y + inner.height)
                    << card << "'s rim reaches outside it, " << where;
                const engine::Color rim = edge->requireComponent<engine::Image>().color;
                EXPECT_EQ(rim.a, 1.0f) << card << ", " << where;
                EXPECT_GE(lowestAgainstBackground(rim, background, outer), 3.0) << card << ", " << where;
            }
        }
}

TEST_F(CardEdges, TheRimTakesTheSideThatStandsOutMoreWhereTheBackgroundIsDarkAtOneEndAndLightAtTheOther) {
    // A picture light at the top and dark at the bottom: a card at each end takes its own rim.
    engine::Sprite picture{"two tones", 1, 2, {0xffe0f0f0u, 0xff301010u}};
    EXPECT_EQ(CardEdge::over(picture, engine::Color::white(), {0.0f, 0.0f, 1.0f, 0.4f}), CardEdge::dark);
    EXPECT_EQ(CardEdge::over(picture, engine::Color::white(), {0.0f, 0.6f, 1.0f, 0.4f}), CardEdge::light);
    // Dimmed to a quarter, the light end is dark too.
    EXPECT_EQ(CardEdge::over(picture, {0.25f, 0.25f, 0.25f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.4f}), CardEdge::light);
    // A card over both ends is measured against its worst pixel of each.
    const float across = CardEdge::lowestContrast(CardEdge::dark, picture, engine::Color::white(), {0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_NEAR(across, ratio(CardEdge::dark, engine::Color::rgb255(0x10, 0x10, 0x30)), 1e-3);
}

}  // namespace
}  // namespace huedrop::test
