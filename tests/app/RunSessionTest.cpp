// What a run allows: the first-play guide only for a person at a window or a page;
// how often a headless bot's run replaces its records file.
#include "app/RunSession.h"
#include "app/ScriptFile.h"
#include "support/engine/FaultyFileOps.h"
#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/PrefTestSupport.h"
#include "engine/time/Clock.h"
#include "shell/FirstPlay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace huedrop::app {
namespace {

TEST(RunSession, OnlyAPersonsRunMeetsTheFirstPlayGuide) {
    struct Case {
        const char* name;
        bool headless;
        std::optional<std::string> level;
        bool script;
        bool bot;
        bool allowed;
    };
    // The first row is the only one allowed the guide. Every other row changes one field of it, so
    // a failure points at the condition that was missed.
    const Case cases[] = {
        {"a window on the menu", false, std::nullopt, false, false, true},
        {"headless", true, std::nullopt, false, false, false},
        {"a window with --level", false, "0000", false, false, false},
        {"a window replaying a script", false, std::nullopt, true, false, false},
        {"a window with the bot", false, std::nullopt, false, true, false},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.headless = c.headless;
        options.level = c.level;
        options.bot = c.bot;
        options.seed = 1;
        options.frames = 1;
        std::optional<ScriptFile> script;
        // Parsed against the same screen size the session gets, because a tap outside it would be
        // refused.
        if (c.script) script = ScriptFile::parse("0.5 tap 100 100\n", "replay.txt", options.width, options.height);
        RunSession session(options, std::move(script));
        session.begin();
        // The flag is shared by all sessions. As the first case expects true and the next false, a
        // session has to set it both ways, not merely raise it.
        EXPECT_EQ(FirstPlay::guideAllowed, c.allowed) << c.name;
        std::vector<std::string> errors;
        // Each session is finished before the next pass builds another.
        EXPECT_TRUE(session.finish(nullptr, errors)) << c.name;
    }
}

// Ten minutes of endless play take the bot well under a second of the wall's time;
// paced on the run's own clock alone, its new bests replaced the file some two
// hundred times (each a file synced and renamed). The wall's clock paces them too, and
// the last best is still on disk when the run ends.
TEST(RunSession, AHeadlessBotReplacesItsRecordsAtMostOnceTwoSecondsOfTheWallsClock) {
    prefs_test::TempFolder folder;
    const auto file = folder / "records.txt";
    auto disk = std::make_shared<engine::FaultyFileOps>();
    engine::PrefStore::current().setFileOps(disk);
    RunOptions options;
    options.headless = true;
    options.level = "0310";
    options.bot = true;
    options.seed = 1;
    options.seconds = 600;
    options.prefs = file;
    const auto start = std::chrono::steady_clock::now();
    {
        RunSession session(options, std::nullopt);
        session.begin();
        session.runHeadless(options.fps);
        std::vector<std::string> errors;
        EXPECT_TRUE(session.finish(nullptr, errors));
        ASSERT_TRUE(session.lastScore()) << "the bot scored nothing";
        EXPECT_GT(*session.lastScore(), 0);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The first best at once, one for each two seconds of the wall's clock, the last at the end.
        EXPECT_LE(disk->calls(engine::PrefFileOps::Op::rename), 2 + int(wall / 2.0) + 1) << wall << " s of the wall's clock";
        const auto onDisk = engine::PrefFileFormat::parse(prefs_test::readFile(file)).entries;
        ASSERT_TRUE(onDisk.count("0310"));
        EXPECT_EQ(onDisk.at("0310"), *session.lastScore()) << "the play's best is not on disk";
    }
    engine::PrefStore::current().close();
    engine::PrefStore::current().setFileOps(nullptr);
}

// A run that keeps no log still stops at the first line of the kind --until names,
// though it makes only the few kinds it reads off the log otherwise.
TEST(RunSession, WithoutALogItStillStopsAtTheEventItWaitsFor) {
    for (const char* until : {"spawn", "land", "recolor", "break", "score", "record", "scene:Game"}) {
        RunOptions options;
        options.headless = true;
        options.level = "0310";
        options.bot = true;
        options.seed = 1;
        options.seconds = 600;
        options.until = until;
        RunSession session(options, std::nullopt);
        session.begin();
        session.runHeadless(options.fps);
        EXPECT_EQ(session.stopReason(), "until") << until;
        EXPECT_LT(engine::Time::realtimeSinceStartup(), 60.0) << until << " came so late";
        std::vector<std::string> errors;
        EXPECT_TRUE(session.finish(nullptr, errors)) << until;
    }
}

}  // namespace
}  // namespace huedrop::app
