// The play's buzzes: a short one for a landing that breaks (one however many
// threes it breaks), a softer one when the play is over, none when the
// vibration setting is off or the device has nothing to vibrate.
#include "PlayFixture.h"

#include "engine/core/Haptics.h"
#include "play/HapticSetting.h"
#include "shell/RecordKeys.h"

#include <vector>

namespace huedrop::test {
namespace {

// Keeps each buzz asked for, and says the device can vibrate when told so.
class RecordingHaptics final : public engine::Haptics {
public:
    bool can = true;
    std::vector<int> buzzes;
    bool available() const override { return can; }
    void vibrate(int milliseconds) override {
        // A buzz asked for while the device cannot vibrate is dropped here, so the case without a
        // device passes whether or not the caller asks available() first.
        if (can) buzzes.push_back(milliseconds);
    }
};

class Vibration : public PlayTest {
protected:
    RecordingHaptics haptics;
    void SetUp() override {
        PlayTest::SetUp();
        // Only a pointer to the fixture's member is handed over, so it must be withdrawn before
        // the fixture is destroyed.
        engine::Haptics::use(&haptics);
    }
    void TearDown() override {
        // Withdrawn before the base fixture is torn down, the reverse of the set-up order.
        engine::Haptics::use(nullptr);
        PlayTest::TearDown();
    }
    void stack(int column, int count) {
        // Kinds 0 and 1 take turns, so three alike never meet and the column grows without a
        // break.
        for (int i = 0; i < count; ++i) landAs(column, i % 2);
    }
};

TEST_F(Vibration, ALandingThatBreaksBuzzesShortlyAndOtherLandingsDoNot) {
    struct Case {
        const char* name;
        std::map<std::string, int> records;
        bool device;
        std::vector<int> expected;
    };
    const int shortBuzz = HapticSetting::breakMilliseconds;
    // An empty record map leaves the setting unwritten, which must count as on.
    for (const Case& c : {Case{"on by default", {}, true, {shortBuzz}},
                          Case{"switched on", {{RecordKeys::vibration, 1}}, true, {shortBuzz}},
                          Case{"switched off", {{RecordKeys::vibration, 0}}, true, {}},
                          Case{"a device without vibration", {}, false, {}}}) {
        haptics.can = c.device;
        // One recorder serves all the cases, so buzzes from the case before must go.
        haptics.buzzes.clear();
        start("0000", c.records);
        h->frame();
        landAs(0, 0);
        landAs(0, 0);
        EXPECT_TRUE(haptics.buzzes.empty()) << c.name << ": two alike break nothing";
        landAs(0, 0);
        // Proves that the break happened, so an empty list in the last two cases means silence and
        // not a missing break.
        ASSERT_EQ(h->events("break").size(), 1u) << c.name;
        // The extra frames give a late or repeated buzz time to appear; the exact comparison below
        // would show it.
        h->frames(5);
        EXPECT_EQ(haptics.buzzes, c.expected) << c.name;
    }
}

TEST_F(Vibration, TheSettingIsReadAtEachBreak) {
    start("0000");
    h->frame();
    for (int i = 0; i < 3; ++i) landAs(0, 0);
    // Changed in the middle of play, without a new start. A setting read once at the start would
    // give three buzzes for the three breaks, not two.
    engine::Prefs::setInt(RecordKeys::vibration, 0);
    for (int i = 0; i < 3; ++i) landAs(1, 1);
    engine::Prefs::setInt(RecordKeys::vibration, 1);
    for (int i = 0; i < 3; ++i) landAs(0, 1);
    ASSERT_EQ(h->events("break").size(), 3u);
    EXPECT_EQ(haptics.buzzes, (std::vector<int>{HapticSetting::breakMilliseconds, HapticSetting::breakMilliseconds}));
}

TEST_F(Vibration, TheEndOfPlayBuzzesOnceAndSofterThanABreak) {
    // Softer here means fewer milliseconds, and this is checked when the test is compiled.
    static_assert(HapticSetting::gameOverMilliseconds < HapticSetting::breakMilliseconds);
    for (const bool on : {true, false}) {
        haptics.buzzes.clear();
        start("0010", {{RecordKeys::vibration, on ? 1 : 0}});
        // Twelve landings in one column are enough to end the play. As none of them breaks, the
        // only buzz to expect is the one for the end.
        stack(0, 12);
        h->frames(30);
        ASSERT_EQ(h->events("gameover").size(), 1u);
        EXPECT_EQ(haptics.buzzes, on ? std::vector<int>{HapticSetting::gameOverMilliseconds} : std::vector<int>{})
            << (on ? "on" : "off");
    }
}

}  // namespace
}  // namespace huedrop::test
