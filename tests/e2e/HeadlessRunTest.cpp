// The real binary, run headless with scripts; its event log and dump are read back.
#include "e2e/BinaryRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace huedrop::e2e {
namespace {

// Names come in the order the scenes were logged, so a test can compare the whole route through
// the game at once.
std::vector<std::string> sceneNames(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (const auto& e : ofKind(events, "scene")) out.push_back(e["name"]);
    return out;
}

// Landed blocks per column anchor in a dump of the "Game" scene.
std::vector<int> landedPerColumn(const nlohmann::json& dump) {
    // The result has one entry per child of the "Columns" root, in the dump's order, zeros
    // included, so an index is a column number. A dump without that root gives an empty list.
    std::vector<int> out;
    for (const auto& root : dump["objects"])
        if (root["name"] == "Columns")
            for (const auto& anchor : root["children"]) {
                // A block counts as landed when its rigidbody is kinematic and its renderer is on;
                // falling blocks and hidden ones are left out. The contains check comes first
                // because a block may have no rigidbody to look into.
                int n = 0;
                for (const auto& block : anchor["children"])
                    if (block["components"].contains("rigidbody") && block["components"]["rigidbody"]["kinematic"] == true &&
                        block["components"]["meshRenderer"]["enabled"] == true)
                        ++n;
                out.push_back(n);
            }
    return out;
}

// Checks one finite play three ways: the event log, the scene dump and the record file must agree
// on the score. A second run then shows that the best outlived the process.
TEST(e2eHeadlessRun, AFiniteLevelPlayedByTheBotEndsByItsCountdownAndKeepsTheBest) {
    BinaryRun b;
    auto r = b.run({"--headless", "--seed", "11", "--level", "0000", "--bot", "--until", "gameover", "--prefs", "p.txt", "--events",
                    "e.jsonl", "--dump", "d.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto events = b.events("e.jsonl");
    // Stops here on an empty log, since back() below needs at least one event.
    ASSERT_FALSE(events.empty());
    // The set-up steps spawn the first blocks, then the scene counts as loaded.
    EXPECT_EQ(ofKind(events, "scene").at(0), nlohmann::json({{"event", "scene"}, {"name", "Game"}, {"frame", 0}, {"time", 0.0}}));
    EXPECT_EQ(ofKind(events, "spawn").at(0)["frame"], 0);
    const auto over = ofKind(events, "gameover");
    // ASSERT rather than EXPECT, because over[0] is read straight after.
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0]["reason"], "countdown");
    EXPECT_EQ(events.back()["frame"], over[0]["frame"]);  // --until ends the run with the frame of the event
    const int score = over[0]["score"];
    EXPECT_GE(score, 2);  // at least the first star of level 1
    // This seed and the bot give a play of 12 blocks; a change to spawning or to the random
    // sequence shows up here.
    EXPECT_EQ(ofKind(events, "spawn").size(), 12u);
    // On a finite level a break scores one point, so the count of break events must equal the
    // score.
    EXPECT_EQ(int(ofKind(events, "break").size()), score);
    EXPECT_TRUE(ofKind(events, "error").empty());
    // Besides the three common fields, this checks that nothing was logged for a frame after the
    // gameover.
    for (const auto& e : events) {
        EXPECT_TRUE(e.contains("frame") && e.contains("time") && e.contains("event")) << e;
        EXPECT_LE(e["frame"].get<long long>(), over[0]["frame"].get<long long>());
    }

    const auto dump = nlohmann::json::parse(b.read("d.json"));
    EXPECT_EQ(dump["scene"], "Game");
    EXPECT_EQ(dump["frame"], over[0]["frame"]);
    EXPECT_EQ(dump["levelParameters"]["level"], "0000");
    // Level parameters are dumped as strings but records as numbers, hence the conversion on this
    // line and none on the next.
    EXPECT_EQ(dump["levelParameters"]["score"], std::to_string(score));
    EXPECT_EQ(dump["records"]["0000"], score);

    // The record was flushed: the next run reads it from the file.
    auto again = b.run({"--headless", "--frames", "1", "--prefs", "p.txt", "--dump", "d2.json"});
    // One frame is enough: records are loaded at the start, and no level is played that could set
    // the best anew.
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(nlohmann::json::parse(b.read("d2.json"))["records"]["0000"], score);
}

// With neither bot nor script nothing recolours the blocks, so the columns fill until one is too
// high.
TEST(e2eHeadlessRun, AnEndlessLevelWithNoTapsEndsByOverflow) {
    BinaryRun b;
    auto r = b.run({"--headless", "--seed", "4", "--level", "0010", "--until", "gameover", "--prefs", "p.txt", "--events", "e.jsonl",
                    "--dump", "d.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto events = b.events("e.jsonl");
    const auto over = ofKind(events, "gameover");
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0]["reason"], "overflow");
    // An empty list proves that no tap reached the game, so the overflow was not helped along.
    EXPECT_TRUE(ofKind(events, "recolor").empty());
    const auto landed = landedPerColumn(nlohmann::json::parse(b.read("d.json")));
    // Makes sure both columns exist before they are indexed.
    ASSERT_GE(landed.size(), 2u);
    // One full column ends the game, so the taller of the two is the one that must have reached
    // 12.
    EXPECT_GE(std::max(landed[0], landed[1]), 12) << nlohmann::json(landed);
    // The endless score counts spawns whose second has passed.
    EXPECT_LE(over[0]["score"].get<int>(), int(ofKind(events, "spawn").size()));
    // A score above 12 means the play went on for more spawns than a single full column holds.
    EXPECT_GT(over[0]["score"].get<int>(), 12);
}

TEST(e2eHeadlessRun, TheMenuLeadsIntoALevelAndTheResultsBackToTheMenu) {
    BinaryRun b;
    // The times are seconds of the game's clock. The second click waits until 14 s so that the
    // bot's play is over and the results are showing.
    const std::string script = b.write("menu.txt",
                                       "# choose the first level, let the bot play, then go back to the menu\n"
                                       "0.5 click Theme 1/Level 1\n"
                                       "14 click MenuButton\n");
    auto r = b.run({"--headless", "--seed", "3", "--script", script, "--bot", "--seconds", "17", "--prefs", "p.txt", "--events",
                    "e.jsonl", "--dump", "d.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto events = b.events("e.jsonl");
    // The full route is compared, so an extra or repeated scene load fails as well.
    EXPECT_EQ(sceneNames(events), (std::vector<std::string>{"Main", "Game", "GameOver", "Main"}));
    const auto over = ofKind(events, "gameover");
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0]["reason"], "countdown");
    const auto dump = nlohmann::json::parse(b.read("d.json"));
    EXPECT_EQ(dump["scene"], "Main");
    EXPECT_EQ(dump["levelParameters"]["score"], std::to_string(over[0]["score"].get<int>()));  // kept after the results
    // 17 seconds at the default 60 frames a second end at frame 1020.
    EXPECT_EQ(dump["frame"], 17 * 60);
}

// The chosen theme is checked twice: as the event of the first run, then as the stored record seen
// by a second run on the same file.
TEST(e2eHeadlessRun, ASwipeTurnsTheCarouselAndTheThemeIsKeptForTheNextRun) {
    BinaryRun b;
    // A swipe of 300 to the left moves from theme 0 to theme 1.
    const std::string script = b.write("swipe.txt", "0.5 swipe -300\n");
    auto r = b.run({"--headless", "--script", script, "--seconds", "4", "--prefs", "p.txt", "--events", "e.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto records = ofKind(b.events("e.jsonl"), "record");
    // Exactly one record event: the turn is stored once, not again for the frames in which the
    // carousel settles.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["key"], "theme");
    EXPECT_EQ(records[0]["value"], 1);
    auto again = b.run({"--headless", "--frames", "1", "--prefs", "p.txt", "--dump", "d.json"});
    ASSERT_EQ(again.status, 0) << again.err;
    // The whole record object is compared, so the swipe must have stored the theme and nothing
    // else.
    EXPECT_EQ(nlohmann::json::parse(b.read("d.json"))["records"], nlohmann::json({{"theme", 1}}));
}

TEST(e2eHeadlessRun, TheBackKeyOnTheMenuQuitsAndEndsTheRun) {
    BinaryRun b;
    const std::string script = b.write("quit.txt", "0.5 back\n");
    // No limit is given, so it is the quit that has to end the run.
    auto r = b.run({"--headless", "--script", script, "--prefs", "p.txt", "--events", "e.jsonl", "--dump", "d.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto events = b.events("e.jsonl");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "quit");
    // 0.5 s at 60 frames a second is frame 30, and the dump below must stop on that same frame.
    EXPECT_EQ(events.back()["frame"], 30);
    EXPECT_EQ(nlohmann::json::parse(b.read("d.json"))["frame"], 30);
}

// Two script lines with the same time must both act in the frame they fall due, instead of one
// waiting for the next frame.
TEST(e2eHeadlessRun, TwoTapsAtOneTimeAreTwoThumbsThatRecolourBothColumnsInOneFrame) {
    BinaryRun b;
    // Both thumbs at 0.5 s, then the left one again at 1 s; world 1's endless level has two columns on 540 px.
    const std::string script = b.write("thumbs.txt", "0.5 tap 100\n0.5 tap 400\n1 tap 100\n");
    auto r = b.run({"--headless", "--seed", "5", "--level", "0010", "--script", script, "--seconds", "2", "--prefs", "p.txt",
                    "--events", "e.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The 540 px are shared by two columns, so 100 falls in the left one, column 0, and 400 in the
    // right one, column 1.
    const auto recolours = ofKind(b.events("e.jsonl"), "recolor");
    // Three taps, three recolours; the log is printed on failure to show which one went missing.
    ASSERT_EQ(recolours.size(), 3u) << b.read("e.jsonl");
    EXPECT_EQ(recolours[0]["column"], 0);
    EXPECT_EQ(recolours[1]["column"], 1);
    EXPECT_EQ(recolours[0]["frame"], recolours[1]["frame"]) << "pressed together";
    EXPECT_EQ(recolours[2]["column"], 0);
    EXPECT_GT(recolours[2]["frame"].get<int>(), recolours[0]["frame"].get<int>());
}

// Runs the same replay twice, once on a new record file and once beside a player's stored records
// without --prefs, and expects the same log from both.
TEST(e2eHeadlessRun, AReplayWithoutPrefsRunsAsOnAFreshMachineAndLeavesThePlayersRecordsAlone) {
    BinaryRun b;
    const std::string script = b.write("menu.txt", "0.5 click Theme 1/Level 1\n14 click MenuButton\n");
    const std::vector<std::string> replay = {"--headless", "--seed", "3", "--script", script, "--bot", "--seconds", "17"};
    // Both runs copy one argument list, so they differ in their record source and log name alone.
    auto fresh = replay;
    fresh.insert(fresh.end(), {"--prefs", "fresh.txt", "--events", "fresh.jsonl"});
    ASSERT_EQ(b.run(fresh).status, 0);
    // If the fresh run stored nothing, planting its records would change nothing and the
    // comparison below would prove nothing.
    ASSERT_FALSE(ofKind(b.events("fresh.jsonl"), "record").empty()) << "the play must score a best for the records to matter";

    // The player already holds that best (and everything else the fresh run stored).
    std::filesystem::create_directories(b.path("data/huedrop/Huedrop"));
    // The fresh run's own result is planted as the player's file. A replay that read it would find
    // its best already reached and log no new record, so its log would differ.
    const std::string records = b.read("fresh.txt");
    b.write("data/huedrop/Huedrop/records.txt", records);
    auto onTheirMachine = replay;
    onTheirMachine.insert(onTheirMachine.end(), {"--events", "replay.jsonl"});
    // The path is absolute, which a data folder setting must be to count. Without --prefs this is
    // where the player's records would be looked for.
    const auto r = b.run(onTheirMachine, "XDG_DATA_HOME=" + b.path("data").string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(b.read("replay.jsonl"), b.read("fresh.jsonl")) << "the replay's course followed the records on disk";
    // Compared as text, so even rewriting the file with other contents of equal meaning fails.
    EXPECT_EQ(b.read("data/huedrop/Huedrop/records.txt"), records);
}

TEST(e2eHeadlessRun, OneSeedAndScriptGiveTheSameLogAndAnotherSeedAnother) {
    BinaryRun b;
    std::string text;
    // 40 taps from 0.15 s to 6 s, spread over the width by the remainder: tap 5 lands at 485, tap
    // 6 at 582 - 540 = 42. The script has no randomness, so the seed is what differs between runs.
    for (int i = 1; i <= 40; ++i) text += std::to_string(i * 0.15) + " tap " + std::to_string((i * 97) % 540) + "\n";
    const std::string script = b.write("taps.txt", text);
    // The record file is named after the log, so a run does not see the best an earlier one
    // stored, which could change its record events.
    const auto once = [&](const std::string& seed, const std::string& log) {
        auto r = b.run({"--headless", "--seed", seed, "--level", "0310", "--script", script, "--seconds", "12", "--prefs",
                        log + ".prefs", "--events", log});
        // EXPECT, because an ASSERT returns without a value and cannot stand in a lambda that
        // returns a string.
        EXPECT_EQ(r.status, 0) << r.err;
        return b.read(log);
    };
    const std::string first = once("21", "a.jsonl");
    const std::string second = once("21", "b.jsonl");
    const std::string other = once("22", "c.jsonl");
    // Guards against two logs that are equal merely because hardly anything happened; the next
    // line does the same for the taps.
    EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 50);
    EXPECT_NE(first.find("\"recolor\""), std::string::npos);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

// Each case gives the frame the run must stop on, which is the limit in seconds times the frame
// rate, or the frame limit if that comes first.
TEST(e2eHeadlessRun, StopsAfterFramesOrSecondsOrTenMinutesOfClock) {
    BinaryRun b;
    struct Case {
        std::vector<std::string> args;
        long long frame;
        int status = 0;  // 1: the awaited event never came before the default limit
    };
    // Worked out: 1 s at 30 a second is frame 30; 2 s at 60 is 120, reached before the 500 frames
    // allowed; with no limit given, 600 s at 60 is 36000.
    const Case cases[] = {
        {{"--frames", "10"}, 10},
        {{"--seconds", "1", "--fps", "30"}, 30},
        {{"--seconds", "2", "--frames", "500"}, 120},
        {{}, 600 * 60},
        {{"--fps", "1000", "--frames", "3", "--until", "gameover"}, 3},
        // The menu alone never reaches the results: the same limit as no condition at all.
        {{"--until", "scene:GameOver"}, 600 * 60, 1},
        {{"--until", "gameover", "--fps", "10"}, 600 * 10, 1},
        {{"--until", "gameover", "--level", "0010", "--bot", "--seed", "4"}, 600 * 60, 1},  // the bot never loses an endless level
        {{"--until", "gameover", "--seconds", "3"}, 3 * 60},  // a limit of the user's own is no failure
    };
    for (const Case& c : cases) {
        // Names the case by its arguments in every failure message below, since all cases share
        // these lines.
        SCOPED_TRACE(nlohmann::json(c.args).dump());
        std::vector<std::string> args = {"--headless", "--prefs", "p.txt", "--dump", "d.json", "--events", "e.jsonl"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = b.run(args);
        ASSERT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(nlohmann::json::parse(b.read("d.json"))["frame"], c.frame);
        const auto events = b.events("e.jsonl");
        // A run that stopped as asked must be silent on stderr; the checks after the continue are
        // for the runs whose event did not come.
        if (c.status == 0) {
            EXPECT_TRUE(r.err.empty()) << r.err;
            EXPECT_TRUE(ofKind(events, "error").empty());
            continue;
        }
        // args[1] is the awaited condition, so a case with status 1 must have --until as its first
        // argument.
        const std::string message = "--until " + c.args[1] +
                                    ": the event never came; the run stopped at the limit of 600 seconds of clock (--seconds or "
                                    "--frames set another)";
        EXPECT_NE(r.err.find("huedrop: " + message + "\n"), std::string::npos) << r.err;
        ASSERT_FALSE(events.empty());
        // The same message must close the event log, so a reader of the log alone also learns why
        // the run stopped.
        EXPECT_EQ(events.back()["event"], "error");
        EXPECT_EQ(events.back()["message"], message);
    }
}

// With "-" for both, events and dump share standard output, and every line read from it must still
// parse by itself.
TEST(e2eHeadlessRun, TheEventLogOnStandardOutputIsNothingButJsonLines) {
    BinaryRun b;
    auto r = b.run({"--headless", "--seed", "2", "--level", "0100", "--bot", "--until", "gameover", "--prefs", "p.txt", "--events", "-",
                    "--dump", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream in(r.out);
    std::string line, last;
    int lines = 0;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line);  // throws on anything else
        last = line;
        ++lines;
        // The dump is told from an event by its "objects" field. Reading stops there, so last
        // holds the dump for the check at the end.
        if (j.contains("objects")) break;
        EXPECT_TRUE(j.contains("event")) << line;
    }
    // Fails if the dump came out with hardly an event before it.
    EXPECT_GT(lines, 10);
    EXPECT_EQ(nlohmann::json::parse(last)["scene"], "Game");  // the dump comes last, on one line
}

}  // namespace
}  // namespace huedrop::e2e

namespace huedrop::e2e {
namespace {

// A relative XDG_DATA_HOME is ignored, as the XDG rules say: the records go under HOME,
// not into a folder of that name wherever the game was started.
TEST(e2eHeadlessRun, ARelativeDataFolderIsIgnoredForTheOneUnderHome) {
    // The run starts inside the scratch folder, so a relative "data" that was honoured would
    // appear there, which the last check rules out. HOME points into the same folder, keeping the
    // real home untouched.
    BinaryRun b;
    auto r = b.run({"--headless", "--level", "0000", "--bot", "--seconds", "20"},
                   "HOME='" + b.path("home").string() + "' XDG_DATA_HOME=data");
    EXPECT_EQ(r.status, 0) << r.err;
    // A missing file reads as empty text, so this one search checks both that the file is there
    // and that it holds a best for the level played.
    EXPECT_NE(b.read("home/.local/share/huedrop/Huedrop/records.txt").find("0000="), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(b.path("data")));
}

// Runs no person plays meet no first-play guide, even on a fresh record file and
// with Level 1 opened from the menu: play starts at once and nothing marks it seen.
TEST(e2eHeadlessRun, NoRunWithoutAPersonMeetsTheFirstPlayGuide) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"a script opening Level 1 from the menu", {"--headless", "--script", "open.txt", "--prefs", "p1.txt"}},
        {"a script without records", {"--headless", "--script", "open.txt"}},
        {"the bot on Level 1", {"--headless", "--level", "0000", "--bot", "--prefs", "p2.txt"}},
        {"Level 1 given at the start", {"--headless", "--level", "0000", "--prefs", "p3.txt"}},
    };
    // A new folder per case gives the runs that name a record file a fresh one. The script is
    // written even where no case argument uses it.
    for (const Case& c : cases) {
        BinaryRun b;
        b.write("open.txt", "1.5 click Canvas/Scroll-Snap/Theme 1/Level 1\n");
        std::vector<std::string> args = c.args;
        // Added to all cases alike: the fixed seed makes the landing times repeatable, and 6 s
        // leave room for the menu click at 1.5 s and the first landings.
        for (const char* more : {"--seed", "3", "--seconds", "6", "--events", "e.jsonl"}) args.push_back(more);
        const auto r = b.run(args);
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        const auto events = b.events("e.jsonl");
        EXPECT_TRUE(ofKind(events, "guide").empty()) << c.name;
        const auto scenes = ofKind(events, "scene");
        ASSERT_FALSE(scenes.empty()) << c.name;
        // Finds when play began, as the cases that go through the menu load "Game" later than
        // those that start in it.
        const auto game = std::find_if(scenes.begin(), scenes.end(), [](const auto& e) { return e["name"] == "Game"; });
        ASSERT_NE(game, scenes.end()) << c.name << ": Level 1 opened";
        const auto lands = ofKind(events, "land");
        // With no landing at all, front() below would have nothing to read.
        ASSERT_FALSE(lands.empty()) << c.name;
        // Level 1's first blocks land in about a second of play, not held for a tap.
        EXPECT_LT(lands.front()["time"].get<double>() - (*game)["time"].get<double>(), 1.5) << c.name;
        // The mark must not be stored either, or a person playing later on those records would
        // miss the guide.
        for (const auto& e : ofKind(events, "record")) EXPECT_NE(e["key"], "guideSeen") << c.name;
    }
}

}  // namespace
}  // namespace huedrop::e2e
