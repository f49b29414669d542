// The sound effects switch ("sounds"): with it off no effect of the play field
// sounds (landings, breaks, the danger warning) while the music still plays;
// it is read as each sound would play, so a change holds from the next one.
#include "PlayFixture.h"

#include "engine/audio/AudioSource.h"
#include "shell/RecordKeys.h"

#include <optional>
#include <vector>

namespace huedrop::test {
namespace {

class SoundSetting : public PlayTest {
public:
    engine::AudioSource& landingSound(engine::GameObject& block) const {
        return *block.requireComponent<BlockController>().collisionAudio;
    }
    engine::AudioSource& source(const std::string& name) const { return h->component<engine::AudioSource>(name); }

    // Effects played while ten blocks land in column 0 (three of them break, the
    // column then nears twelve), and whether the music plays throughout.
    struct Heard {
        int landings = 0, breaks = 0, warnings = 0;
        bool music = true;
    };
    Heard playWith(const std::map<std::string, int>& records) {
        start("0006", records);  // two colours
        Heard heard;
        const int colours[] = {0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
        for (int color : colours) {
            h->frame();
            engine::GameObject& block = newest(0);
            landAs(0, color);
            heard.landings += landingSound(block).playCount();
            heard.music = heard.music && source("BGM").isPlaying();
        }
        h->frames(5);
        heard.breaks = source("breakAudio").playCount();
        heard.warnings = source("warningAudio").playCount();
        return heard;
    }
};

TEST_F(SoundSetting, OffSilencesEveryEffectOfPlayAndLeavesTheMusic) {
    struct Case {
        std::optional<int> sounds;  // none: no record
        bool effects;
    };
    for (const Case& c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        std::map<std::string, int> records;
        if (c.sounds) records[RecordKeys::sounds] = *c.sounds;
        const Heard heard = playWith(records);
        const std::string which = c.sounds ? "sounds " + std::to_string(*c.sounds) : "no record";
        EXPECT_TRUE(heard.music) << which;
        EXPECT_EQ(source("BGM").playCount(), 1) << which;
        if (c.effects) {
            EXPECT_EQ(heard.landings, 13) << which;
            EXPECT_EQ(heard.breaks, 1) << which;
            EXPECT_EQ(heard.warnings, 1) << which;
        } else {
            EXPECT_EQ(heard.landings, 0) << which;
            EXPECT_EQ(heard.breaks, 0) << which;
            EXPECT_EQ(heard.warnings, 0) << which;
        }
    }
}

TEST_F(SoundSetting, AChangeHoldsFromTheNextSound) {
    start("0006");
    h->frame();
    engine::GameObject& first = newest(0);
    landAs(0, 0);
    EXPECT_EQ(landingSound(first).playCount(), 1);
    engine::Prefs::setInt(RecordKeys::sounds, 0);
    h->frame();
    engine::GameObject& second = newest(0);
    landAs(0, 1);
    EXPECT_EQ(landingSound(second).playCount(), 0) << "switched off, the next landing is silent";
    engine::Prefs::setInt(RecordKeys::sounds, 1);
    h->frame();
    engine::GameObject& third = newest(0);
    landAs(0, 0);
    EXPECT_EQ(landingSound(third).playCount(), 1) << "and on again, it sounds";
    EXPECT_TRUE(source("BGM").isPlaying());
}

TEST_F(SoundSetting, TheMusicRecordStillSilencesOnlyTheMusic) {
    start("0006", {{RecordKeys::music, 0}});
    h->frame();
    engine::GameObject& block = newest(0);
    landAs(0, 0);
    EXPECT_EQ(source("BGM").playCount(), 0);
    EXPECT_EQ(landingSound(block).playCount(), 1);
}

}  // namespace
}  // namespace huedrop::test
