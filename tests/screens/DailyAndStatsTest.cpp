// The menu's daily challenge button with its countdown, and the statistics panel.
#include "ScreenChecks.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/time/CalendarClock.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "play/ColumnsController.h"
#include "screens/GameoverController.h"
#include "screens/StatsController.h"
#include "shell/DailyChallenge.h"
#include "shell/RecordKeys.h"

#include <gtest/gtest.h>

#include <memory>

namespace huedrop::test {
namespace {

// Midnight exactly, so an offset added to it is the time of day: jan5 + 3600 is 01:00 UTC, and
// jan5 + 86400 is the first second of 6 January.
constexpr long long jan5 = 1799107200;  // 2027-01-05 00:00:00 UTC
const char* panelPath = "Statistics/Panel";

class DailyAndStats : public ScreenTest {
protected:
    // The calendar clock is set through a static call and outlives the fixture, so it is cleared
    // here; otherwise a later test would start on this one's fixed day.
    void TearDown() override { engine::CalendarClock::setCurrent(nullptr); }
    // The calendar stands at this second until the next call: running frames moves game time, not
    // the date, which is why countdown checks can be exact.
    void at(long long seconds) { engine::CalendarClock::setCurrent(std::make_shared<engine::FixedCalendarClock>(seconds)); }
    // Records go into the preferences before the scene loads, so the menu finds them from its
    // first frame on.
    void openMenu(const Records& records = {}) {
        for (auto& [key, value] : records) engine::Prefs::setInt(key, value);
        h().load("Main");
        h().frame();
    }
    std::string text(const std::string& path) { return h().component<engine::Text>(path).plainText(); }
    // Takes the row's object name as the card spells it: value("Plays") reads
    // "Statistics/Panel/Card/Plays/Value".
    std::string value(const std::string& row) { return text(std::string(panelPath) + "/Card/" + row + "/Value"); }
    bool panelShown() { return h().object(panelPath).activeSelf(); }
};

TEST_F(DailyAndStats, TheDailyButtonCountsDownToTheNextUtcDayByTheCalendar) {
    // 12:34:56 is 45296 s into the day, leaving 86400 - 45296 = 41104 s, or 11:25:04.
    at(jan5 + 12 * 3600 + 34 * 60 + 56);
    openMenu();
    EXPECT_EQ(text("Canvas/DailyButton/Status"), "next in 11:25:04");
    at(jan5 + 86399);
    h().frame();
    EXPECT_EQ(text("Canvas/DailyButton/Status"), "next in 00:00:01");
    // Midnight belongs to the new day, so the countdown goes from one second to a full 24 hours
    // and never shows 00:00:00.
    at(jan5 + 86400);
    h().frame();
    EXPECT_EQ(text("Canvas/DailyButton/Status"), "next in 24:00:00") << "a new day, a whole day to wait";
}

TEST_F(DailyAndStats, TheDailyButtonStartsTodaysPlayOnItsOwnSeedInItsWorld) {
    at(jan5 + 3600);
    // Theme 1 is stored as the player's pick so that it differs from the day's world, 3; with
    // equal values the last check could not tell which one the play used.
    openMenu({{RecordKeys::theme, 1}});
    h().click("Canvas/DailyButton");
    ASSERT_TRUE(waitForScene(h(), "Game"));
    ASSERT_TRUE(GameManager::levelParameters);
    EXPECT_EQ(GameManager::levelParameters->at("level"), "0310");
    EXPECT_EQ(GameManager::levelParameters->at("daily"), "2027-01-05");
    EXPECT_EQ(engine::Random::currentSeed(), DailyChallenge::seed(*engine::CivilDate::parse("2027-01-05")));
    h().frame();
    // Checks that the key exists, not its value, since a day played for a score of 0 counts too.
    EXPECT_TRUE(engine::PrefStore::current().hasKey("daily.2027-01-05")) << "the day counts as played from its start";
    EXPECT_EQ(h().component<ColumnsController>("Columns").theme, 3) << "the day's world, not the theme picked";
}

TEST_F(DailyAndStats, TheDaysPlayAgainFromTheResultsIsTheSamePlay) {
    // Colours of up to `count` spawns starting at index `from` in the harness's event log, which
    // runs on across scene changes.
    const auto colours = [this](std::size_t from, std::size_t count) {
        std::vector<int> seen;
        const auto spawns = h().events("spawn");
        for (std::size_t i = from; i < spawns.size() && seen.size() < count; ++i) seen.push_back(spawns[i]["color"].get<int>());
        return seen;
    };
    // Sets the parameters directly instead of going through the menu, so no calendar date is
    // needed here.
    GameManager::levelParameters = DailyChallenge::parameters(*engine::CivilDate::parse("2027-01-05"));
    h().load("Game");
    ASSERT_TRUE(h().runUntil([&] { return h().events("spawn").size() >= 12; }, 60.0));
    const std::vector<int> first = colours(0, 12);

    ASSERT_TRUE(h().runUntil([&] { return h().scene().name() == "GameOver"; }, 120.0));
    h().frame();
    h().component<GameoverController>("GameoverController").loadRestart();
    ASSERT_TRUE(waitForScene(h(), "Game"));
    EXPECT_EQ(GameManager::levelParameters->count("daily"), 1u) << "restarted from the results";
    // The log still holds the first play's spawns. Those from frames before the latest scene event
    // are skipped, leaving `restarted` at the index of the new play's first spawn.
    const long long loaded = h().events("scene").back()["frame"].get<long long>();
    std::size_t restarted = 0;
    const auto spawns = h().events("spawn");
    while (restarted < spawns.size() && spawns[restarted]["frame"].get<long long>() < loaded) ++restarted;
    ASSERT_TRUE(h().runUntil([&] { return h().events("spawn").size() >= restarted + 12; }, 60.0));
    EXPECT_EQ(colours(restarted, 12), first) << "restarted from the results";
}

TEST_F(DailyAndStats, ThePanelShowsTheRecordsAndTheBackKeyClosesItBeforeQuitting) {
    at(jan5 + 600);
    // 3725 s is 1 h 2 min 5 s, shown without the seconds. The days 4 and 3 January make a streak
    // of two, the one with a best of 0 included; 30 December lies beyond a gap and is only listed.
    openMenu({{RecordKeys::plays, 12},
              {RecordKeys::blocksBroken, 345},
              {RecordKeys::secondsPlayed, 3725},
              {RecordKeys::bestStreak, 4},
              {"daily.2027-01-04", 17},
              {"daily.2027-01-03", 0},
              {"daily.2026-12-30", 9},
              {RecordKeys::best(0, 0), 999},  // three stars
              {RecordKeys::best(1, 0), 0}});
    EXPECT_FALSE(panelShown());
    h().click("Canvas/StatsButton");
    h().frames(2);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(value("Plays"), "12");
    EXPECT_EQ(value("Blocks broken"), "345");
    EXPECT_EQ(value("Time played"), "1 h 02 min");
    EXPECT_EQ(value("Daily streak"), "2 days") << "yesterday and the day before; today is still open";
    EXPECT_EQ(value("Best streak"), "4 days");
    EXPECT_EQ(text(std::string(panelPath) + "/Card/World 1"), "World 1   3 / 30");
    EXPECT_EQ(text(std::string(panelPath) + "/Card/World 2"), "World 2   0 / 30");
    EXPECT_EQ(text(std::string(panelPath) + "/Card/Day 1"), "2027-01-04   best 17");
    EXPECT_EQ(text(std::string(panelPath) + "/Card/Day 2"), "2027-01-03   best 0");
    EXPECT_EQ(text(std::string(panelPath) + "/Card/Day 3"), "2026-12-30   best 9");
    EXPECT_EQ(text(std::string(panelPath) + "/Card/Day 4"), "");
    h().back();
    h().frame();
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(engine::Application::quitRequested()) << "the back key closed the panel only";
}

// Three seconds run, then five at time scale 0, which add nothing to game time. The one-second
// tolerance covers the record's whole seconds and the frame run before `begun` is read.
TEST_F(DailyAndStats, APlayCountsItselfAtOnceAndItsBrokenBlocksAndTimeButNoPauseWhenItEnds) {
    at(jan5);
    h().startLevel("0010");
    h().frame();
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::plays), 1);
    auto& columns = h().component<ColumnsController>("Columns");
    const double begun = engine::Time::time();
    h().seconds(3.0);
    engine::Time::setTimeScale(0.0);
    h().seconds(5.0);
    engine::Time::setTimeScale(1.0);
    // Untapped, an endless play overflows soon; its random colours still break now and then.
    ASSERT_TRUE(h().runUntil([&] { return columns.gameover; }, 120.0));
    h().frame();
    const double played = engine::Time::time() - begun;  // game time: the pause is not in it
    EXPECT_NEAR(engine::Prefs::getInt(RecordKeys::secondsPlayed), played, 1.0);
    EXPECT_EQ(engine::Prefs::getInt(RecordKeys::blocksBroken), columns.blocksBroken);
    EXPECT_EQ(columns.blocksBroken % 3, 0);
    // rfind with position 0 matches only at the start of the key, so npos means the key lacks the
    // "stats." prefix: counters change without being reported as records.
    for (const auto& record : h().events("record"))
        EXPECT_EQ(record["key"].get<std::string>().rfind("stats.", 0), std::string::npos) << record.dump();
}

TEST_F(DailyAndStats, APlayLeftFromThePauseCountsItsTimeToo) {
    at(jan5);
    h().startLevel("0010");
    h().seconds(4.0);
    ASSERT_EQ(engine::Prefs::getInt(RecordKeys::secondsPlayed), 0) << "counted when the play ends or is left";
    // Only one frame follows the request to leave, so the time has to be stored as leaving begins.
    // About 4 s were played, and 3 is accepted because the record holds whole seconds.
    h().component<GameManager>("GameManager").LoadLevel("Main");
    h().frame();
    EXPECT_GE(engine::Prefs::getInt(RecordKeys::secondsPlayed), 3);
    EXPECT_LE(engine::Prefs::getInt(RecordKeys::secondsPlayed), 4);
}

}  // namespace
}  // namespace huedrop::test
