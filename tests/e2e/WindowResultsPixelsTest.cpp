/*
 * Loads the results scene for chosen levels and scores and judges it by the pixels it draws. Each
 * case starts its own game, fills the level parameters before loading "GameOver", plays 150 frames
 * and only then takes the picture. The sampling places come from the rectangles of the loaded
 * scene, so the checks follow the layout instead of fixed coordinates. One test compares stars and
 * title across scores, the other looks for anything showing through the card.
 */
#include "WindowProbe.h"

#include "engine/prefs/PrefStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/Art.h"
#include "scenes/PlayMemo.h"
#include "shell/GameManager.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace huedrop::test {
namespace {

const engine::Color gold = engine::Color::rgb255(255, 204, 58);

class ResultsPixels : public ScenePicture {
protected:
    // The share of a rectangle's pixels that are near white: drawn text.
    static float whiteShare(const Picture& shot, const engine::Rect& r);
};

// Samples one point per pixel from the rectangle's top left corner, its far edges excluded. Points
// off the picture read the nearest edge pixel, since at() clamps them. An empty rectangle gives 0
// instead of a division by zero.
float ResultsPixels::whiteShare(const Picture& shot, const engine::Rect& r) {
    int white = 0, all = 0;
    for (float y = r.y; y < r.y + r.height; y += 1.0f)
        for (float x = r.x; x < r.x + r.width; x += 1.0f) {
            const engine::Color c = shot.at(x, y);
            white += (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ? 1 : 0;
            ++all;
        }
    return all ? float(white) / float(all) : 0.0f;
}

TEST_F(ResultsPixels, TheTitleAndTheLandedStarsShowWhatThePlayEarned) {
    // Level 1 of the first group: stars at 2, 3 and 4 breaks; the best is this play.
    struct Case {
        const char* score;
        int stars;
    } cases[] = {{"0", 0}, {"2", 1}, {"4", 3}};
    std::vector<float> titles;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("score ") + c.score);
        GameHarness game;
        engine::PrefStore::current().setInt("0000", std::stoi(c.score));
        GameManager::levelParameters = GameManager::buildLevelParameters("0000");
        GameManager::levelParameters->emplace("score", c.score);
        game.load("GameOver");
        play(game, 150);
        Picture shot = take(std::string("results_") + std::to_string(c.stars) + "_stars");
        // With score "2" star 1 must lie within 0.1 of gold, while stars 2 and 3 must differ by
        // more than 0.3 in some channel. A colour between the two bounds fails either way.
        for (int k = 1; k <= 3; ++k) {
            const glm::vec2 centre = centreOf(game, "Canvas/Card/Finite/Stars/Star " + std::to_string(k));
            if (k <= c.stars) EXPECT_TRUE(looksLike(shot.at(centre.x, centre.y), gold, 0.1f)) << "star " << k;
            else EXPECT_GT(distance(shot.at(centre.x, centre.y), gold), 0.3f) << "star " << k;
        }
        const engine::Rect title = game.component<engine::RectTransform>("Canvas/Card/Finite/Title").screenRect();
        const float share = whiteShare(shot, title);
        // In a title rectangle of 200 by 40 pixels, more than 120 of the 8000 must be near white.
        EXPECT_GT(share, 0.015f) << "the title is drawn";
        titles.push_back(share);
    }
    // Entries 0 and 2 belong to scores 0 and 4. The checks in the loop don't stop it when they
    // fail, so both entries exist here.
    EXPECT_NE(titles[0], titles[2]) << "no star and three stars read differently";
}

TEST_F(ResultsPixels, TheCardIsOneColourWhereNothingIsDrawnOnIt) {
    // The clouds of the first world and the moon of the fourth lie behind the card.
    for (const char* level : {"0000", "0300", "0310"}) {
        SCOPED_TRACE(level);
        GameHarness game;
        GameManager::levelParameters = GameManager::buildLevelParameters(level);
        GameManager::levelParameters->emplace("score", "0");
        game.load("GameOver");
        play(game, 150);
        Picture shot = take(std::string("results_card_") + level);
        const engine::Rect card = game.component<engine::RectTransform>("Canvas/Card").screenRect();
        // What the card holds, read from the scene: the rest of it is bare card.
        std::vector<engine::Rect> held;
        // An inactive object ends the walk for its whole subtree. The card itself is left out,
        // because its own rectangle would cover every sampled point.
        std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (&o != &game.object("Canvas/Card") && (o.getComponent<engine::Image>() || o.getComponent<engine::Text>()))
                held.push_back(engine::RectTransform::rectOf(o));
            for (engine::GameObject* child : o.children()) walk(*child);
        };
        walk(game.object("Canvas/Card"));
        // A card 400 pixels wide is inset by 32 on all four sides.
        const float corner = card.width * 0.08f;  // the rounded corners show the background
        int bare = 0, off = 0;
        for (float y = card.y + corner; y < card.y + card.height - corner; y += 3.0f)
            for (float x = card.x + corner; x < card.x + card.width - corner; x += 3.0f) {
                // The whole rectangle is skipped, the gaps between letters included.
                if (std::any_of(held.begin(), held.end(), [&](const engine::Rect& r) { return r.contains({x, y}); })) continue;
                ++bare;
                // On the 0 to 255 scale this lets a channel be off by 7, not by 8.
                if (distance(shot.at(x, y), art::cardColor) > 0.03f) ++off;
            }
        // Without enough bare points, the count of zero below would prove nothing.
        EXPECT_GT(bare, 1000);
        EXPECT_EQ(off, 0) << "of " << bare << " bare points of the card, some show what lies behind it";
    }
}

}  // namespace
}  // namespace huedrop::test
