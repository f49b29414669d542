// The results card beyond the stars of the best: a title for this play, its
// score and the best, what the next star needs, the new-best moment, the
// fanfare or jingle, and the lit stars landing one by one with a ding.
#include "ScreenChecks.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/Art.h"
#include "scenes/PlayMemo.h"
#include "screens/ResultsCard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace huedrop::test {
namespace {

class ResultsCardTest : public ScreenTest {
protected:
    void TearDown() override {
        PlayMemo::level.clear();
        PlayMemo::bestBefore.reset();
    }
    ResultsCard& show(const std::string& levelId, const std::string& score, std::optional<int> stored,
                      std::optional<int> bestBefore = std::nullopt) {
        if (stored) engine::Prefs::setInt(levelId, *stored);
        PlayMemo::level = bestBefore ? levelId : "";
        PlayMemo::bestBefore = bestBefore;
        finishedPlay(levelId, score);
        h().load("GameOver");
        return h().component<ResultsCard>("ResultsCard");
    }
    std::string plain(const std::string& path) { return h().component<engine::Text>(path).plainText(); }
    int plays(const std::string& name) { return h().component<engine::AudioSource>("ResultsCard/" + name).playCount(); }
    bool shown(const std::string& path) { return h().object(path).activeInHierarchy(); }
};

TEST_F(ResultsCardTest, TheTitleScoresAndNextStarFitThisPlayAndTheBest) {
    // Level 1 of the first group: stars at 2, 3 and 4 breaks.
    struct Case {
        const char* score;
        std::optional<int> stored;
        const char* title;
        const char* scores;
        const char* next;
    } cases[] = {
        {"0", std::nullopt, "NO STARS THIS TIME", "Breaks 0     Best 0", "Next star at 2 breaks"},
        {"2", std::nullopt, "NICE!", "Breaks 2     Best 2", "Next star at 3 breaks"},
        {"3", 3, "GREAT!", "Breaks 3     Best 3", "Next star at 4 breaks"},
        {"4", 4, "PERFECT!", "Breaks 4     Best 4", ""},
        // A poor play after a perfect one: the title is this play's, the stars and the best are the record's.
        {"1", 4, "NO STARS THIS TIME", "Breaks 1     Best 4", ""},
    };
    for (const Case& c : cases) {
        fresh();
        SCOPED_TRACE(std::string("score ") + c.score);
        show("0000", c.score, c.stored);
        EXPECT_EQ(plain("Canvas/Card/Finite/Title"), c.title);
        EXPECT_EQ(plain("Canvas/Card/Finite/Scores"), c.scores);
        EXPECT_EQ(plain("Canvas/Card/Finite/Next Star"), c.next);
    }
    fresh();
    show("0001", "4", std::nullopt);  // one break short of the second star (5)
    EXPECT_EQ(plain("Canvas/Card/Finite/Next Star"), "Next star at 5 breaks");
}

TEST_F(ResultsCardTest, NewBestOnlyWhenThePlayBeatTheBestStoredBeforeIt) {
    struct Case {
        const char* level;
        const char* score;
        int stored;
        std::optional<int> before;
        bool newBest;
    } cases[] = {
        {"0010", "25", 25, 20, true},            // endless, beaten
        {"0010", "20", 20, 20, false},           // a tie is no new best
        {"0010", "12", 20, 20, false},           // below
        {"0010", "25", 25, std::nullopt, false}, // not known: nothing claimed
        {"0010", "0", 0, 0, false},              // a first play of nothing
        {"0010", "14", 14, 0, false},            // a first play: nothing stored to beat
        {"0000", "3", 3, 2, true},               // finite, beaten
    };
    for (const Case& c : cases) {
        fresh();
        SCOPED_TRACE(std::string(c.level) + " score " + c.score);
        ResultsCard& card = show(c.level, c.score, c.stored, c.before);
        EXPECT_EQ(card.beatBest(), c.newBest);
        EXPECT_EQ(shown("Canvas/Card/New Best"), c.newBest);
    }
}

TEST_F(ResultsCardTest, AFanfareAsBigAsTheStarsItsOwnForANewBestOrALosingJingleAsTheScreenOpens) {
    struct Case {
        const char* level;
        const char* score;
        int stored;
        std::optional<int> before;
        std::optional<art::Sound> fanfare;  // none: the losing jingle
    } cases[] = {
        {"0000", "2", 2, 0, art::Sound::Win},                       // one star this play, a first play too
        {"0000", "3", 3, std::nullopt, art::Sound::WinTwoStars},
        {"0000", "4", 4, std::nullopt, art::Sound::WinThreeStars},
        {"0000", "4", 4, 3, art::Sound::NewBest},                    // three stars and past the best
        {"0000", "1", 4, 4, std::nullopt},                           // no star this play, whatever the record
        {"0010", "30", 30, 10, art::Sound::NewBest},                 // endless: a new best
        {"0010", "5", 30, 30, std::nullopt},
    };
    for (const Case& c : cases) {
        fresh();
        SCOPED_TRACE(std::string(c.level) + " score " + c.score);
        show(c.level, c.score, c.stored, c.before);
        h().frame();
        EXPECT_EQ(plays("winAudio") + plays("loseAudio"), 0) << "not before the card is seen";
        h().seconds(1.0);
        EXPECT_EQ(plays("winAudio"), c.fanfare ? 1 : 0);
        EXPECT_EQ(plays("loseAudio"), c.fanfare ? 0 : 1);
        if (c.fanfare) {
            const engine::AudioClipRef played = h().component<engine::AudioSource>("ResultsCard/winAudio").clip;
            EXPECT_EQ(played, art::sound(*c.fanfare)) << (played ? played->name : "no clip");
        }
        h().seconds(2.0);
        EXPECT_EQ(plays("winAudio") + plays("loseAudio"), 1) << "once";
    }
}

TEST_F(ResultsCardTest, LitStarsLandOneByOneWithADingEachAndEndAtTheirOwnSize) {
    ResultsCard& card = show("0000", "3", 3);  // two stars
    const std::string star1 = "Canvas/Card/Finite/Stars/Star 1", star2 = "Canvas/Card/Finite/Stars/Star 2";
    const glm::vec2 size = h().component<engine::RectTransform>("Canvas/Card/Finite/Star Slots/Star 1").sizeDelta;
    h().frame();
    EXPECT_EQ(h().component<engine::Image>(star1).color.a, 0.0f) << "not yet landed";
    EXPECT_EQ(plays("starAudio"), 0);
    // The first lands, the second is still to come.
    ASSERT_TRUE(h().runUntil([&] { return plays("starAudio") == 1; }, 2.0));
    EXPECT_EQ(h().component<engine::Image>(star2).color.a, 0.0f);
    ASSERT_TRUE(h().runUntil([&] { return plays("starAudio") == 2; }, 2.0));
    ASSERT_TRUE(h().runUntil([&] { return card.revealed(); }, 2.0));
    h().seconds(1.0);
    EXPECT_EQ(plays("starAudio"), 2) << "one ding per lit star";
    for (const std::string& path : {star1, star2}) {
        EXPECT_EQ(h().component<engine::RectTransform>(path).sizeDelta, size) << path;
        EXPECT_EQ(h().component<engine::Image>(path).color.a, 1.0f) << path;
    }
    EXPECT_FALSE(shown("Canvas/Card/Finite/Stars/Star 3"));
}

TEST_F(ResultsCardTest, ThePlayFieldNotesTheBestAsItsPlayBegins) {
    engine::Prefs::setInt("0003", 6);
    h().startLevel("0003");
    EXPECT_EQ(PlayMemo::bestBeforeFor("0003"), 6);
    EXPECT_EQ(PlayMemo::bestBeforeFor("0004"), std::nullopt) << "another level's results know nothing of it";
    engine::Prefs::setInt("0003", 9);  // the play beats it...
    finishedPlay("0003", "9");
    h().load("GameOver");
    EXPECT_TRUE(h().component<ResultsCard>("ResultsCard").beatBest()) << "...and the results say so";
}

TEST_F(ResultsCardTest, AnEndlessPlayAndAScreenWithoutAPlaySayNothingWrong) {
    show("0010", "7", 9, 9);
    EXPECT_EQ(plain("Canvas/Card/Infinite/gameScore"), "7");
    EXPECT_FALSE(shown("Canvas/Card/New Best"));
    h().seconds(3.0);
    EXPECT_EQ(plays("starAudio"), 0);

    fresh();
    GameManager::levelParameters = GameManager::buildLevelParameters("0000");  // no "score": back to the menu
    h().load("GameOver");
    h().seconds(0.6);
    ASSERT_EQ(h().scene().name(), "GameOver") << "still on its way to the menu";
    EXPECT_EQ(plays("winAudio") + plays("loseAudio"), 0);
}

}  // namespace
}  // namespace huedrop::test
