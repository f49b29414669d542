// The menu's cross-fade drawn through a perceptual mix: it keeps its colour
// halfway, hands back the menu's own pictures at both ends, and is drawn only
// while a fade runs.
#include "ScreenChecks.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "screens/BackgroundBlend.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace huedrop::test {
namespace {

float chroma(engine::Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

TEST(BackgroundBlendMix, EndsExactlyOnEitherColourAndKeepsItsColourBetween) {
    const engine::Color teal = engine::Color::rgb255(46, 156, 150), pink = engine::Color::rgb255(226, 104, 140);
    for (engine::Color c : {teal, pink, engine::Color::rgb255(92, 86, 196)}) {
        const engine::Color back = BackgroundBlend::mix(c, c, 0.5f);
        EXPECT_NEAR(back.r, c.r, 2e-3f);
        EXPECT_NEAR(back.g, c.g, 2e-3f);
        EXPECT_NEAR(back.b, c.b, 2e-3f);
    }
    const engine::Color start = BackgroundBlend::mix(teal, pink, 0.0f), end = BackgroundBlend::mix(teal, pink, 1.0f);
    EXPECT_NEAR(start.g, teal.g, 2e-3f);
    EXPECT_NEAR(end.r, pink.r, 2e-3f);
    // Straight in RGB these two meet in grey; here the middle keeps most of their colour.
    const engine::Color straight{(teal.r + pink.r) / 2, (teal.g + pink.g) / 2, (teal.b + pink.b) / 2, 1};
    const engine::Color middle = BackgroundBlend::mix(teal, pink, 0.5f);
    EXPECT_LT(chroma(straight), 0.1f);
    EXPECT_GT(chroma(middle), 0.6f * std::min(chroma(teal), chroma(pink)));
    // A grey end takes the other's hue rather than swinging through a third.
    const engine::Color grey = engine::Color::rgb255(128, 128, 128);
    const engine::Color towards = BackgroundBlend::mix(grey, pink, 0.5f);
    EXPECT_GT(towards.r, towards.g);
    EXPECT_GT(towards.r, towards.b);
}

class BackgroundBlendOnTheMenu : public ScreenTest {};

TEST_F(BackgroundBlendOnTheMenu, IsDrawnOnlyWhileTheBackgroundFades) {
    h().load("Main");
    h().frame();
    engine::GameObject& rows = h().object("Canvas/BG Blend");
    EXPECT_FALSE(rows.activeSelf());
    auto& snap = h().component<engine::ScrollSnap>("Canvas/Scroll-Snap");
    snap.goToPanel(1);
    ASSERT_TRUE(h().runUntil([&] { return snap.currentPanel() == 1; }, 3.0));
    ASSERT_TRUE(h().runUntil([&] { return rows.activeSelf(); }, 1.0));
    auto& row = rows.child(0).requireComponent<engine::Image>();
    EXPECT_TRUE(h().runUntil([&] { return row.color.a == 1.0f; }, 0.5)) << "whole in the middle of the fade";
    // Under whole rows neither picture is drawn; under see-through rows the new one is, the
    // previous one being in the rows' colour; after the fade both are.
    auto& picture = h().component<engine::CanvasGroup>("Canvas/BG");
    auto& previous = h().component<engine::CanvasGroup>("Canvas/BGT");
    EXPECT_EQ(picture.alpha, 0.0f);
    EXPECT_EQ(previous.alpha, 0.0f);
    ASSERT_TRUE(h().runUntil([&] { return row.color.a < 1.0f; }, 3.0));
    EXPECT_EQ(picture.alpha, 1.0f) << "rows part see-through show what is under them";
    EXPECT_EQ(previous.alpha, 0.0f);
    EXPECT_GT(row.color.a, h().component<engine::Image>("Canvas/BGT").color.a) << "the previous picture's share is in the row";
    ASSERT_TRUE(h().runUntil([&] { return !rows.activeSelf(); }, 3.0));
    EXPECT_FALSE(rows.activeSelf());
    EXPECT_EQ(picture.alpha, 1.0f);
    EXPECT_EQ(previous.alpha, 1.0f);
    EXPECT_EQ(engine::effectiveAlpha(h().object("Canvas/BG/Decoration 1")), 1.0f);
}

}  // namespace
}  // namespace huedrop::test
