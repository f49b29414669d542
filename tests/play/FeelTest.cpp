// Landings and taps felt through the drawing, and the warning as a column nears
// twelve: the block's picture squashes and swells, dust puffs, glows light and
// a soft sound plays, and none of it touches a body, a collider or the timing.
#include "PlayFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/EventLog.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "play/BlockLook.h"
#include "play/DangerWarning.h"
#include "play/HintFade.h"
#include "play/MusicFade.h"
#include "play/PlayHud.h"
#include "shell/RecordKeys.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace huedrop::test {
namespace {

class Feel : public PlayTest {
protected:
    engine::MeshRenderer& mesh(engine::GameObject& block) const { return block.requireComponent<engine::MeshRenderer>(); }
};

TEST_F(Feel, ALandingSquashesThePictureOnItsBottomEdgeAndPuffsDustThenRestsExactly) {
    start("0003");
    h->frame();
    engine::GameObject& block = newest(0);
    land(0);
    const glm::vec3 position = block.position(), scale = block.localScale();
    float flattest = 1.0f;
    for (int f = 0; f < 30; ++f) {
        h->frame();
        const auto& m = mesh(block);
        flattest = std::min(flattest, m.drawScale.y);
        // Standing on its bottom edge: the offset takes back half of what the height lost.
        EXPECT_NEAR(m.drawOffset.y, -0.5f * (1.0f - m.drawScale.y), 1e-6f);
        EXPECT_EQ(block.position(), position) << "frame " << f;
        EXPECT_EQ(block.localScale(), scale) << "frame " << f;
    }
    EXPECT_LT(flattest, 0.85f);
    EXPECT_EQ(mesh(block).drawScale, glm::vec3(1.0f));
    EXPECT_EQ(mesh(block).drawOffset, glm::vec3(0.0f));
    EXPECT_EQ(block.child(3).requireComponent<engine::ParticleSystem>().playCount(), 1) << "one puff of dust";
}

TEST_F(Feel, ATapSwellsTheFallingBlocksPictureButASpawnDoesNot) {
    start("0003");
    engine::GameObject& block = newest(0);
    for (int f = 0; f < 3; ++f) {
        h->frame();
        EXPECT_EQ(mesh(block).drawScale, glm::vec3(1.0f)) << "the spawn's own colour is no tap";
    }
    ASSERT_FALSE(landed(block));
    Probe::toggleColor(columns(), 0);
    float largest = 1.0f;
    for (int f = 0; f < 20 && !landed(block); ++f) {
        h->frame();
        largest = std::max(largest, mesh(block).drawScale.x);
    }
    EXPECT_GT(largest, 1.1f);
    if (!landed(block)) {
        EXPECT_EQ(mesh(block).drawScale, glm::vec3(1.0f)) << "and back";
    }
}

TEST_F(Feel, AColumnNearTwelveLightsItsGlowAndTheDangerLineAndSoundsOnce) {
    start("0006");  // two colours: alternate them so nothing breaks
    auto& warning = h->component<DangerWarning>("Warning");
    auto& sound = h->component<engine::AudioSource>("warningAudio");
    auto glowAlpha = [&](int c) { return warning.glows.at(std::size_t(c))->color.a; };
    for (int k = 0; k < 9; ++k) landAs(0, k % 2);
    h->frames(10);
    EXPECT_EQ(glowAlpha(0), 0.0f) << "nine is not near";
    EXPECT_EQ(sound.playCount(), 0);
    landAs(0, 1);  // the tenth
    h->frames(10);
    EXPECT_GT(glowAlpha(0), 0.0f);
    EXPECT_EQ(glowAlpha(1), 0.0f);
    EXPECT_GT(warning.lineGlow->color.a, 0.0f);
    EXPECT_EQ(sound.playCount(), 1);
    // Over the anchor of its column, wherever the two-column shift put it.
    EXPECT_EQ(warning.glows.at(0)->gameObject().position().x, columns().columns.at(0)->position().x);
    // And after the anchor when it moves, once the glow has been lined up with it.
    for (const float dx : {7.0f, -7.0f}) {
        engine::GameObject& anchor = *columns().columns.at(0);
        anchor.setPosition(anchor.position() + glm::vec3(dx, 0.0f, 0.0f));
        h->frames(1);
        EXPECT_EQ(warning.glows.at(0)->gameObject().position().x, anchor.position().x) << dx;
    }
    landAs(0, 0);  // the eleventh: still warning, no second sound
    h->frames(10);
    EXPECT_EQ(sound.playCount(), 1);
    EXPECT_EQ(columns().blocksPerColumn.at(0), 11);
    landAs(0, 1);  // twelve: play is over, the warning goes
    h->frames(3);
    EXPECT_TRUE(columns().gameover);
    EXPECT_EQ(glowAlpha(0), 0.0f);
    EXPECT_EQ(warning.lineGlow->color.a, 0.0f);
}

// Plays a level with the bot and returns the event log: with the feedback on,
// or with every drawing and sound of it switched off from the first frame; and
// with these records (the player's settings) stored before the level opens.
std::vector<nlohmann::json> playedLog(const std::string& level, bool feedback, const std::map<std::string, int>& records = {}) {
    GameHarness h;
    for (const auto& [key, value] : records) engine::Prefs::setInt(key, value);
    GameManager::levelParameters = GameManager::buildLevelParameters(level);
    h.load("Game");
    if (!feedback) {
        auto& columns = h.component<ColumnsController>("Columns");
        engine::Prefab original = columns.Block;
        columns.Block.build = [original](engine::GameObject& block) {
            original.build(block);
            block.requireComponent<BlockLook>().enabled = false;
        };
        for (engine::GameObject* object : h.scene().objects())
            for (auto& component : object->components())
                if (auto* b = dynamic_cast<engine::Behaviour*>(component.get());
                    b && (dynamic_cast<BlockLook*>(b) || dynamic_cast<DangerWarning*>(b) || dynamic_cast<HintFade*>(b) ||
                          dynamic_cast<PlayHud*>(b) || dynamic_cast<MusicFade*>(b)))
                    b->enabled = false;
    }
    auto& columns = h.component<ColumnsController>("Columns");
    // Taps on alternating strips, every few frames, as a player might.
    for (int f = 0; f < 60 * 40 && h.scene().name() == "Game" && !columns.gameover; ++f) {
        if (f % 9 == 0) h.tap(float((f / 9) % 2 ? columns.areaSize * 3 / 2 : columns.areaSize / 2));
        h.frame();
    }
    // The settings' own writes before play are no part of it.
    std::vector<nlohmann::json> log;
    for (const nlohmann::json& e : h.events())
        if (!(e.value("event", "") == "record" && records.count(e.value("key", "")))) log.push_back(e);
    return log;
}

TEST(FeelChangesNothingOfPlay, TheSameSeedAndTapsGiveTheSameEventsWithOrWithoutIt) {
    for (const char* level : {"0003", "0102", "0010"}) {
        const auto with = playedLog(level, true), without = playedLog(level, false);
        ASSERT_GT(with.size(), 20u) << level;
        EXPECT_EQ(with, without) << level;
    }
}

// Glyphs, reduced motion and the sound effects switch are drawing and sound
// alone: each, and all at once, leaves the events of a seed and its taps as they are.
TEST(FeelChangesNothingOfPlay, NoSettingChangesTheEventsOfTheSameSeedAndTaps) {
    const std::map<std::string, int> glyphsOff{{RecordKeys::glyphs, 0}}, calm{{RecordKeys::reducedMotion, 1}},
        silent{{RecordKeys::sounds, 0}}, all{{RecordKeys::glyphs, 0}, {RecordKeys::reducedMotion, 1}, {RecordKeys::sounds, 0}};
    for (const char* level : {"0003", "0309"}) {
        const auto usual = playedLog(level, true);
        ASSERT_GT(usual.size(), 20u) << level;
        for (const auto* records : {&glyphsOff, &calm, &silent, &all})
            EXPECT_EQ(playedLog(level, true, *records), usual) << level;
    }
}

}  // namespace
}  // namespace huedrop::test
