// The play's answer to a settings switch: the music and the blocks' look follow
// at once, and the other switches leave them.
#include "PlayFixture.h"

#include "engine/audio/AudioSource.h"
#include "play/GlyphSetting.h"
#include "play/PlaySettingsReaction.h"

namespace huedrop::test {
namespace {

// Calls the reaction by hand on a running play, one switch at a time, and reads the result from
// the music source, the field's own music value and its blue block. The reaction works through
// handles to the field and the glyph setting of the live scene.
class PlaySettingsReactionTest : public PlayTest {};

TEST_F(PlaySettingsReactionTest, MusicAndGlyphsFollowTheirSwitchesAndTheOthersLeaveThem) {
    start("0006");
    h->frames(3);
    ColumnsController& field = columns();
    GlyphSetting& glyphs = h->component<GlyphSetting>("Columns");
    const PlaySettingsReaction reaction{field.handleAs(&field), glyphs.handleAs(&glyphs)};
    engine::AudioSource& music = h->component<engine::AudioSource>("BGM");
    ASSERT_TRUE(music.isPlaying());

    // All three are sent as off while the music plays, so a reaction that ignored which switch it
    // was given would stop the music here.
    for (Settings::Switch other : {Settings::Switch::Sounds, Settings::Switch::ReducedMotion, Settings::Switch::Vibration})
        reaction(other, false);
    EXPECT_TRUE(music.isPlaying()) << "only the music's switch stops the music";
    EXPECT_EQ(field.music, 1);

    reaction(Settings::Switch::Music, false);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(field.music, 0) << "an in-place restart plays by the switch";
    reaction(Settings::Switch::Music, true);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(field.music, 1);

    // On puts the first marked entry in the field's blue slot; off must bring back the first plain
    // one.
    reaction(Settings::Switch::Glyphs, true);
    EXPECT_EQ(field.blueBlock, glyphs.marked.at(0));
    reaction(Settings::Switch::Glyphs, false);
    EXPECT_EQ(field.blueBlock, glyphs.plain.at(0));
}

}  // namespace
}  // namespace huedrop::test
