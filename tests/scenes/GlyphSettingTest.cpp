// The glyph switch ("glyphs") on the blocks in play: on by default, read as the
// field is built, followed by every block in play once it changes (also while
// paused), and a tap's new colour brings its own glyph. Drawing only.
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Clock.h"
#include "play/ColumnsController.h"
#include "scenes/Art.h"
#include "screens/UIController.h"
#include "shell/RecordKeys.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace huedrop::test {
namespace {

// No game exists until open() has run, so every test calls it before game(), columns() or the
// checks built on them. The harness is kept in a pointer so that one test can open several games
// in turn.
class GlyphSetting : public ::testing::Test {
protected:
    void open(const std::string& level, std::optional<int> glyphs = std::nullopt) {
        // The old game is destroyed before the next is built; assigning the new one straight away
        // would have both alive during construction.
        game_.reset();
        game_ = std::make_unique<GameHarness>();
        // The record has to be written after the harness exists but before the level starts,
        // because the field reads it while being built. With nullopt nothing is written and the
        // default applies.
        if (glyphs) engine::Prefs::setInt(RecordKeys::glyphs, *glyphs);
        game_->startLevel(level);
    }
    GameHarness& game() { return *game_; }
    ColumnsController& columns() { return game_->component<ColumnsController>("Columns"); }

    // The look of a colour index in this level, with or without its glyph (the last index is the stone).
    engine::MaterialRef lookOf(int index, bool glyph) {
        // The stone follows the level's own colours, not the whole palette: with two colours,
        // index 2 is the stone, though BlockColor(2) would be yellow.
        return art::material(index >= columns().amountOfColors ? art::BlockColor::Stone : art::BlockColor(index), glyph);
    }
    // Every listed block shows its colour with its glyph (on) or plain (off), as the field's list does.
    ::testing::AssertionResult everyBlockShows(bool on) {
        int seen = 0;
        for (int c = 0; c < columns().amountOfColumns; ++c)
            for (const auto& record : columns().objectsForColumn(c)) {
                engine::GameObject* block = record->Type.get();
                // A record can outlast its block; such a record has no look to check and does not
                // count as seen.
                if (!block) continue;
                const engine::MaterialRef& m = block->requireComponent<engine::MeshRenderer>().material;
                // This compares the refs themselves, so it relies on art::material giving equal
                // refs for equal arguments.
                if (m != lookOf(record->Color, on))
                    return ::testing::AssertionFailure() << "a block of colour " << record->Color << " in column " << c;
                if (columns().colors.at(std::size_t(record->Color)) != m)
                    return ::testing::AssertionFailure() << "the field's materials and its blocks disagree";
                ++seen;
            }
        // Without this, an empty field would pass without anything having been compared.
        if (seen == 0) return ::testing::AssertionFailure() << "no block to look at";
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<GameHarness> game_;
};

TEST_F(GlyphSetting, TheRecordPicksTheLookAsTheFieldIsBuilt) {
    struct Case {
        std::optional<int> glyphs;
        bool on;
    };
    // The 5 shows that a nonzero record is not enough to turn the glyphs on.
    for (const Case& c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{5, false}}) {
        open("0300", c.glyphs);
        game().frame();
        EXPECT_TRUE(everyBlockShows(c.on)) << (c.glyphs ? std::to_string(*c.glyphs) : "no record");
        // The field's list is checked too, as it also holds colours that no block in play may be
        // showing yet.
        for (const engine::MaterialRef& m : columns().colors) EXPECT_EQ(m->face != nullptr, c.on);
    }
}

TEST_F(GlyphSetting, ATapBringsTheGlyphOfTheNewColour) {
    open("0300");
    game().frame();
    // A reference to the field's own entry, so record.Color changes with the tap while before
    // keeps the old index.
    auto& record = *columns().objectsForColumn(0).back();
    const int before = record.Color;
    game().tap(float(columns().areaSize) / 2);
    game().frames(2);
    ASSERT_NE(record.Color, before) << "the tap did not reach the falling block";
    const engine::MaterialRef& m = record.Type->requireComponent<engine::MeshRenderer>().material;
    EXPECT_EQ(m, lookOf(record.Color, true));
    ASSERT_NE(m->face, nullptr);
    // The look matching its colour would not prove the glyphs differ; comparing faceMin with the
    // old colour's does.
    EXPECT_NE(m->faceMin, lookOf(before, true)->faceMin) << "the glyph stayed that of the old colour";
}

TEST_F(GlyphSetting, AChangeReachesEveryBlockInPlayByTheNextFrameAlsoWhilePaused) {
    open("0300");
    // Two blocks in the column give the check more than a lone falling one.
    ASSERT_TRUE(game().runUntil([&] { return columns().blocksPerColumn.at(0) >= 2; }, 20.0));
    ASSERT_TRUE(everyBlockShows(true));
    engine::Time::setTimeScale(0);
    engine::Prefs::setInt(RecordKeys::glyphs, 0);
    game().frame();
    EXPECT_TRUE(everyBlockShows(false)) << "landed and falling blocks alike";
    engine::Prefs::setInt(RecordKeys::glyphs, 1);
    game().frame();
    EXPECT_TRUE(everyBlockShows(true));
    engine::Prefs::setInt(RecordKeys::glyphs, 0);
    // Game time must run again before the wait below, or no new block would come.
    engine::Time::setTimeScale(1);
    // Blocks spawned from now on come without, as do their recolourings.
    const int spawns = int(game().events("spawn").size());
    // Passing the earlier count means at least one block was spawned after the switch went off.
    ASSERT_TRUE(game().runUntil([&] { return int(game().events("spawn").size()) > spawns; }, 20.0));
    game().tap(float(columns().areaSize) / 2);
    // Half an areaSize is the middle of the first column, one and a half the middle of the second.
    game().tap(float(columns().areaSize) * 1.5f);
    game().frames(3);
    EXPECT_TRUE(everyBlockShows(false));
}

TEST_F(GlyphSetting, SwitchingIsNoTapToTheFallingBlock) {
    open("0300");
    game().frames(3);
    engine::GameObject& falling = *columns().objectsForColumn(0).back()->Type;
    const int events = int(game().events().size());
    engine::Prefs::setInt(RecordKeys::glyphs, 0);
    for (int f = 0; f < 6; ++f) {
        game().frame();
        // Once kinematic the block is no longer falling, so its scale stops being checked.
        if (falling.requireComponent<engine::Rigidbody>().isKinematic()) break;
        EXPECT_EQ(falling.requireComponent<engine::MeshRenderer>().drawScale, glm::vec3(1.0f)) << "it swelled as a tap makes it";
    }
    // Starts at the old count, so only events since the switch are examined: with 3 before and 5
    // now, indices 3 and 4.
    for (std::size_t i = std::size_t(events); i < game().events().size(); ++i)
        EXPECT_NE(game().events()[i]["event"], "recolor");
}

TEST_F(GlyphSetting, TheSwitchOnThePauseOverlaysPanelTakesThemOffAndPutsThemBack) {
    open("0300");
    game().frames(3);
    auto& pause = game().component<UIController>("Canvas/UIController");
    pause.pauseGame();
    game().frame();
    game().click("Canvas/pausePanel/SettingsButton");
    game().frames(2);
    const std::string shapes = "Settings/Panel/Card/Shapes on blocks/Switch";
    game().click(shapes);
    game().frames(2);
    // The click must reach the stored record as well as the blocks, so both are checked.
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::glyphs), 0);
    EXPECT_TRUE(everyBlockShows(false)) << "behind the panel, while paused";
    game().click(shapes);
    game().frames(2);
    EXPECT_TRUE(everyBlockShows(true));
}

}  // namespace
}  // namespace huedrop::test
