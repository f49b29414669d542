// The settings' records: their defaults, what counts as on, the reset.
#include "support/engine/EngineFixture.h"

#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/PrefStore.h"
#include "shell/FirstPlay.h"
#include "shell/LevelCatalogue.h"
#include "shell/RecordKeys.h"
#include "shell/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace huedrop {
namespace {

using Switch = Settings::Switch;

// A reset leaves a second clearing pending in Settings, outside the stored records. Forgetting it
// before each test keeps one test's reset from deleting levels that another test stores.
class SettingsTest : public engine::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Settings::forgetPendingReset();
    }
};

TEST_F(SettingsTest, AFirstRunHasMusicSoundsAndShapesOnReducedMotionOffAndTheGuideUnseen) {
    // Nothing has been stored yet, so these answers are the defaults, which differ between the
    // switches.
    EXPECT_TRUE(Settings::isOn(Switch::Music));
    EXPECT_TRUE(Settings::isOn(Switch::Sounds));
    EXPECT_TRUE(Settings::isOn(Switch::Glyphs));
    EXPECT_FALSE(Settings::isOn(Switch::ReducedMotion));
    EXPECT_TRUE(Settings::isOn(Switch::Sharpness)) << "the pixels follow the frames' budget";
    EXPECT_FALSE(FirstPlay::seen());
}

TEST_F(SettingsTest, OnlyOneIsOnAndASwitchWritesOneOrZeroUnderItsOwnKey) {
    struct Case {
        int stored;
        bool on;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        // Written past Settings::set, which stores only 1 or 0 and so could not produce the values
        // 2 and -1.
        engine::Prefs::setInt(RecordKeys::reducedMotion, c.stored);
        EXPECT_EQ(Settings::isOn(Switch::ReducedMotion), c.on) << c.stored;
    }
    for (const Switch which : {Switch::Music, Switch::Sounds, Switch::Glyphs, Switch::ReducedMotion, Switch::Sharpness}) {
        Settings::set(which, false);
        // The fallback -1 tells a stored 0 from a record that was never written.
        EXPECT_EQ(engine::Prefs::getInt(Settings::keyOf(which), -1), 0);
        Settings::set(which, true);
        EXPECT_EQ(engine::Prefs::getInt(Settings::keyOf(which), -1), 1);
    }
}

TEST_F(SettingsTest, ASwitchFollowsItsRecordThroughEveryChangeOfTheStore) {
    // Asked before and after each change, so an answer kept from before would show.
    const auto file = std::filesystem::path(::testing::TempDir()) / "huedrop-settings-follow.prefs";
    // A file left by a run that broke off must not supply records to this one.
    std::filesystem::remove(file);
    engine::PrefStore& store = engine::PrefStore::current();
    // One change of the store, the answer expected right after it, and a text that names the step
    // when it fails.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool on;
    };
    // The steps build on each other and must keep their order. The expected answers alternate from
    // true to false and back, so an answer kept from the step before is wrong at every step.
    const std::vector<Step> steps{
        {"written straight to the store", [] { engine::Prefs::setInt(RecordKeys::reducedMotion, 1); }, true},
        {"written again, another value", [] { engine::Prefs::setInt(RecordKeys::reducedMotion, 3); }, false},
        {"switched by the settings", [] { Settings::set(Switch::ReducedMotion, true); }, true},
        {"taken out: its default", [] { engine::Prefs::deleteKey(RecordKeys::reducedMotion); }, false},
        // Written as another run would have left it: the web's writer writes only between frames.
        {"a file opened", [&] {
             // The stream is a temporary that is destroyed at the end of this statement, so the
             // file is written out and closed before the store opens it.
             std::ofstream(file) << engine::PrefFileFormat::write({{RecordKeys::reducedMotion, 1}});
             store.open(file);
         }, true},
        {"the store closed: no records", [&] { store.close(); }, false},
        {"the file opened again", [&] { store.open(file); }, true},
    };
    for (const Step& step : steps) {
        (void)Settings::isOn(Switch::ReducedMotion);
        step.change();
        EXPECT_EQ(Settings::isOn(Switch::ReducedMotion), step.on) << step.what;
        // No step writes a music record, so this switch must stay at its default whatever happens
        // to the other one.
        EXPECT_TRUE(Settings::isOn(Switch::Music)) << step.what;
    }
    // Closed first, so the store is no longer attached to the file when it is deleted.
    store.close();
    std::filesystem::remove(file);
}

TEST_F(SettingsTest, AResetTakesOutEveryBestAndKeepsTheRest) {
    // Fills the record of every level, the endless ones included, with values from 1 to 11.
    for (int g = 0; g < 4; ++g)
        for (int j = 0; j < 11; ++j) engine::Prefs::setInt(LevelCatalogue::levelId(g, j), 1 + j);
    engine::Prefs::setInt(RecordKeys::theme, 2);
    // Music is on by default, so a 0 that survives shows that the record was kept and not merely
    // read as its default.
    engine::Prefs::setInt(RecordKeys::music, 0);
    engine::Prefs::setInt(RecordKeys::guideSeen, 1);
    Settings::resetProgress();
    const std::map<std::string, int> kept{{RecordKeys::guideSeen, 1}, {RecordKeys::music, 0}, {RecordKeys::theme, 2}};
    // The whole store is compared, so a level record left behind fails as surely as a setting that
    // was lost.
    EXPECT_EQ(engine::PrefStore::current().all(), kept);

    // The menu after it clears once more what a play left behind stored meanwhile, and only once.
    engine::Prefs::setInt("0003", 8);
    // resetProgress clears at once and leaves one more clearing due; this call carries it out and
    // uses it up, so the second call below deletes nothing.
    Settings::completePendingReset();
    EXPECT_FALSE(engine::PrefStore::current().hasKey("0003"));
    engine::Prefs::setInt("0003", 9);
    Settings::completePendingReset();
    EXPECT_EQ(engine::Prefs::getInt("0003"), 9) << "a later best is a best";
}

}  // namespace
}  // namespace huedrop
