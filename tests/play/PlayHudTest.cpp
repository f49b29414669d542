// What the play field shows beside the rules' counter: the star meter fed by
// the breaks, the counter's caption, the level banner, and the tap hints drawn
// away soon after their pulse.
#include "PlayFixture.h"

#include "engine/time/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/PlayHud.h"

#include <ostream>
#include <string>

namespace huedrop {
// Checks what the play field displays against the state of play. PlayHud's static functions,
// progress() and bestShown(), are tested on plain numbers first; the Hud tests then open levels,
// drive the score or the clock, and read texts, visibility and alpha from the canvas objects by
// path. A frame runs between a change and the reading, so that the display can catch up. PrintTo
// makes failed comparisons of BestShown readable, and has to stand in the namespace of PlayHud for
// GoogleTest to find it.
void PrintTo(const PlayHud::BestShown& b, std::ostream* os) {
    *os << (b.shown ? (b.beaten ? "new best " : "best ") + std::to_string(b.number) : std::string("hidden"));
}
}  // namespace huedrop

namespace huedrop::test {
namespace {

TEST(StarMeterProgress, StarsReachedAndTheWayToTheNext) {
    const std::array<int, 3> thresholds{2, 3, 4};  // level 1 of the first group
    struct Case {
        int breaks, stars;
        // How far the breaks have come from the last star reached to the next: 1 of 2 is 0.5, and
        // a threshold just reached starts again at 0. With all three stars it stays at 1, however
        // many breaks follow.
        float fraction;
    } cases[] = {{0, 0, 0.0f}, {1, 0, 0.5f}, {2, 1, 0.0f}, {3, 2, 0.0f}, {4, 3, 1.0f}, {9, 3, 1.0f}};
    for (const Case& c : cases) {
        const auto [stars, fraction] = PlayHud::progress(c.breaks, thresholds);
        EXPECT_EQ(stars, c.stars) << c.breaks << " breaks";
        EXPECT_FLOAT_EQ(fraction, c.fraction) << c.breaks << " breaks";
    }
    // Wider steps show that the fraction counts from the last threshold: (6 - 5) / (10 - 5) is
    // 0.2, where 6 / 10 would be 0.6.
    const auto [stars, fraction] = PlayHud::progress(6, {5, 10, 20});
    EXPECT_EQ(stars, 1);
    EXPECT_FLOAT_EQ(fraction, 0.2f);
}

class Hud : public PlayTest {
protected:
    std::string text(const std::string& path) const { return h->component<engine::Text>(path).plainText(); }
    // An object under an inactive parent counts as hidden too.
    bool shown(const std::string& path) const { return h->object(path).activeInHierarchy(); }
};

TEST_F(Hud, AFiniteLevelsMeterFollowsItsBreaks) {
    start("0000");  // stars at 2, 3 and 4 breaks
    h->frame();
    EXPECT_TRUE(shown("Canvas/StarMeter"));
    EXPECT_EQ(text("Canvas/Counter Caption"), "BLOCKS LEFT");
    EXPECT_EQ(text("Canvas/StarMeter/Caption"), "BREAKS 0 / 2");
    // Three landings of one colour make a break, so six landings give a score of 2, exactly the
    // first threshold.
    for (int k = 0; k < 2; ++k) {
        landAs(0, 1);
        landAs(0, 1);
        landAs(0, 1);  // a break
        h->frame();
    }
    EXPECT_EQ(columns().score, 2);
    EXPECT_EQ(text("Canvas/StarMeter/Caption"), "BREAKS 2 / 3");
    EXPECT_TRUE(shown("Canvas/StarMeter/Star 1"));
    EXPECT_FALSE(shown("Canvas/StarMeter/Star 2"));
    EXPECT_EQ(h->component<engine::RectTransform>("Canvas/StarMeter/Fill").sizeDelta.x, 0.0f) << "the way to star 2 begins";
}

TEST(EndlessBestPanel, HiddenWithoutABestAndTheRunningScoreOnceBeaten) {
    struct Case {
        int score, stored;
        // In order: shown, beaten, number. The number is the larger of score and stored best, and
        // a stored best of 0 means there is none.
        PlayHud::BestShown shown;
    } cases[] = {
        {0, 0, {false, false, 0}}, {9, 0, {false, false, 0}},  // nothing to beat on a first play
        {0, 5, {true, false, 5}},  {5, 5, {true, false, 5}},   // a tie is not a new best
        {6, 5, {true, true, 6}},   {40, 5, {true, true, 40}},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayHud::bestShown(c.score, c.stored), c.shown) << c.score << " against " << c.stored;
}

TEST_F(Hud, AnEndlessLevelShowsItsScoreAndTheBestAsItStandsAndNoMeter) {
    start("0010");
    h->frame();
    EXPECT_FALSE(shown("Canvas/StarMeter"));
    EXPECT_EQ(text("Canvas/Counter Caption"), "SCORE");
    EXPECT_FALSE(shown("Canvas/highscoreUI")) << "no best yet: no \"BEST 0\" while the first play beats it";
    ASSERT_TRUE(h->runUntil([&] { return columns().score >= 2; }, 10.0));
    EXPECT_FALSE(shown("Canvas/highscoreUI"));

    // Starts afresh with a best of 2, stored under the level's own id.
    start("0010", {{"0010", 2}});
    h->frame();
    ASSERT_TRUE(shown("Canvas/highscoreUI"));
    EXPECT_EQ(text("Canvas/highscoreUI/highscoreLabel"), "BEST");
    EXPECT_EQ(text("Canvas/highscoreUI/highscoreText"), "2");
    ASSERT_TRUE(h->runUntil([&] { return columns().score == 3; }, 10.0));
    // One more frame lets the panel take up the score that ended the wait.
    h->frame();
    EXPECT_EQ(text("Canvas/highscoreUI/highscoreLabel"), "NEW BEST!");
    EXPECT_EQ(text("Canvas/highscoreUI/highscoreText"), "3");
    ASSERT_TRUE(h->runUntil([&] { return columns().score == 4; }, 10.0));
    h->frame();
    EXPECT_EQ(text("Canvas/highscoreUI/highscoreText"), "4") << "the number follows the score past the best";
    EXPECT_EQ(columns().highscore, 2) << "the play's baseline stays the best stored when it began";
}

TEST_F(Hud, TheBannerNamesTheLevelAsPlayStartsThenGoes) {
    struct Case {
        const char* level;
        const char* title;
        // The first two digits of the id count worlds from 0 and the last two count levels: "0209"
        // is world 3, level 10. Index 10 is the endless level and gets no number.
        const char* subtitle;
    } cases[] = {{"0000", "LEVEL 1", "WORLD 1"}, {"0209", "LEVEL 10", "WORLD 3"}, {"0310", "ENDLESS", "WORLD 4"}};
    for (const Case& c : cases) {
        start(c.level);
        h->frame();
        EXPECT_EQ(text("Canvas/Level Banner/Title"), c.title);
        EXPECT_EQ(text("Canvas/Level Banner/Subtitle"), c.subtitle);
        auto& banner = h->component<engine::CanvasGroup>("Canvas/Level Banner");
        EXPECT_FALSE(banner.blocksRaycasts) << "taps go through it to the columns";
        h->seconds(0.6);
        EXPECT_EQ(banner.alpha, 1.0f) << c.level;
        // About 2.2 seconds into play, when the banner must be gone.
        h->seconds(1.6);
        EXPECT_EQ(banner.alpha, 0.0f) << c.level;
    }
    // Paused in the middle of it: out of sight, and over once play resumes.
    start("0000");
    h->seconds(0.5);
    engine::Time::setTimeScale(0);
    h->frame();
    EXPECT_EQ(h->component<engine::CanvasGroup>("Canvas/Level Banner").alpha, 0.0f);
    // The pause outlasts the whole banner, which was half a second in when the clock stopped. It
    // must not come back for the rest of its time.
    h->seconds(3.0);
    engine::Time::setTimeScale(1);
    h->frame();
    EXPECT_EQ(h->component<engine::CanvasGroup>("Canvas/Level Banner").alpha, 0.0f);
}

TEST_F(Hud, TheHintsAreDrawnAwayWithinTwoSecondsOfTheirFadeWhileTheRuleFadesOn) {
    start("0104");  // three columns, long enough to outlast the hints
    auto& group = h->component<engine::CanvasGroup>("Canvas/threeColumnsUI/Hints");
    // The icon's own alpha and that of its group are separate and multiply on screen, so an icon
    // at 0 is invisible while the group is still well above 0.
    auto& icon = h->component<engine::Image>("Canvas/threeColumnsUI/Hints/Tap 1");
    h->seconds(1.5);
    EXPECT_EQ(icon.color.a, 1.0f) << "drawn in full while they pulse";
    ASSERT_TRUE(h->runUntil([&] { return columns().fadeIcons; }, 3.0));
    // Counted from the moment fadeIcons is set, with a little room over the two seconds.
    h->seconds(2.1);
    EXPECT_EQ(icon.color.a, 0.0f);
    EXPECT_GT(group.alpha, 0.6f) << "the group's own fade keeps the rules' pace";
}

}  // namespace
}  // namespace huedrop::test
