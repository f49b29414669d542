/*
 * Checks how command lines become run options, report options or an exit with a message. Most
 * tests pass a list of arguments through the fixture, which builds an argv, calls the parser and
 * hands back its result for inspection. Files the options name live in a folder made afresh for
 * each test and removed after it. The choice of data folder is tested apart from the fixture,
 * since it works on plain strings.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace huedrop::app {
namespace {

namespace fs = std::filesystem;

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so two tests of this fixture do not share a folder.
        dir = fs::temp_directory_path() / ("huedrop_cli_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left, since the tests rely on
        // certain files being absent.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Takes the arguments by value, so adding the program name leaves the caller's list unchanged
    // and args[0] there is still the option.
    CommandLine::Result parse(std::vector<std::string> args) {
        args.insert(args.begin(), "huedrop");
        std::vector<const char*> argv;
        // The pointers lead into the strings of args, so they are gathered only after the insert,
        // which may move those strings. No null pointer closes the list; the count alone marks its
        // end.
        for (auto& a : args) argv.push_back(a.c_str());
        return CommandLine::parse(int(argv.size()), argv.data());
    }
    std::string file(const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, so the text is written
        // out and the file closed before its path is used.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    fs::path dir;
};

TEST_F(CommandLineTest, EveryOptionIsReadIntoTheRunOptions) {
    const std::string script = file("s.txt", "1 tap 700 10\n");
    // The seed is the largest 64-bit unsigned value, which a signed or floating-point reading
    // would not keep. --size comes after --script on purpose: the script can be checked against
    // the screen only once the options are all read.
    auto r = parse({"--headless", "--fps", "30", "--seed", "18446744073709551615", "--prefs", (dir / "p.txt").string(), "--level",
                    "0310", "--script", script, "--bot", "--until", "scene:GameOver", "--seconds", "2.5", "--frames", "90",
                    "--events", "-", "--dump", (dir / "d.json").string(), "--size", "720x1280", "--screenshot",
                    (dir / "s.png").string()});
    // Stops the test here with the parser's own message, as the fields below mean nothing after a
    // refusal.
    ASSERT_EQ(r.mode, CommandLine::Result::Mode::Run) << r.error;
    const RunOptions& o = r.run;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.seed, std::optional<std::uint64_t>(18446744073709551615ULL));
    EXPECT_EQ(o.prefs, dir / "p.txt");
    EXPECT_EQ(o.level, std::optional<std::string>("0310"));
    EXPECT_TRUE(o.bot);
    EXPECT_EQ(o.until, std::optional<std::string>("scene:GameOver"));
    // 2.5 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(o.seconds, std::optional<double>(2.5));
    EXPECT_EQ(o.frames, std::optional<long long>(90));
    EXPECT_EQ(o.events, std::optional<std::string>("-"));
    EXPECT_EQ(o.dump, std::optional<std::string>((dir / "d.json").string()));
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.screenshot, dir / "s.png");
    // The script is read against the size given: x 700 lies on a 720-pixel screen.
    ASSERT_TRUE(r.script);
    EXPECT_EQ(r.script->actions().size(), 1u);
}

// A headless run with no stop condition gets a limit of 600 seconds. A frame count lifts that
// limit, while waiting for an event keeps it.
TEST_F(CommandLineTest, DefaultsAndTheStopAfterTenMinutesOfClock) {
    auto r = parse({"--headless"});
    ASSERT_EQ(r.mode, CommandLine::Result::Mode::Run);
    EXPECT_EQ(r.run.fps, 60);
    EXPECT_EQ(r.run.width, 540);
    EXPECT_EQ(r.run.height, 960);
    EXPECT_FALSE(r.run.seed);
    EXPECT_FALSE(r.run.prefs);  // the user's own file is found later, not while checking
    EXPECT_EQ(r.run.secondsLimit(), std::optional<double>(600.0));

    RunOptions frames = r.run;
    frames.frames = 10;
    EXPECT_FALSE(frames.secondsLimit());  // a stop condition given: no default limit
    RunOptions window;
    EXPECT_FALSE(window.secondsLimit());  // a window runs until it is closed
    RunOptions until = r.run;
    until.until = "gameover";
    EXPECT_EQ(until.secondsLimit(), std::optional<double>(600.0)) << "an event that may never come has the same limit";
    EXPECT_TRUE(until.limitIsDefault());
    // An explicit time replaces the default, and limitIsDefault lets a caller tell a limit the
    // user chose from one that was filled in.
    until.seconds = 5;
    EXPECT_EQ(until.secondsLimit(), std::optional<double>(5.0));
    EXPECT_FALSE(until.limitIsDefault());
}

TEST_F(CommandLineTest, EveryBadValueIsExitTwoNamingTheOption) {
    const std::string folder = dir.string();
    // The parent folder "no" is never made, so this path fails for want of a folder, whereas the
    // path above fails for being a folder itself.
    const std::string missingFolder = (dir / "no" / "file").string();
    // Each row starts with the option under test, which the loop looks for in the message. Numbers
    // are tried at zero, with signs, in other notations and beyond 64 bits; level ids with a wrong
    // length, a letter, and a world or level just past the last ("0400", "0011"). The last two
    // rows leave the value out altogether.
    const std::vector<std::vector<std::string>> cases = {
        {"--fps", "0"}, {"--fps", "1001"}, {"--fps", "x"}, {"--fps", "2.5"}, {"--fps", "0x10"}, {"--fps", "0b11"}, {"--fps", "+30"},
        {"--seed", "-1"}, {"--seed", "abc"}, {"--seed", "99999999999999999999999"},
        {"--prefs", folder}, {"--prefs", missingFolder},
        {"--level", "9999"}, {"--level", "0011"}, {"--level", "0400"}, {"--level", "000"}, {"--level", "00000"}, {"--level", "00a0"},
        {"--script", (dir / "absent.txt").string()}, {"--script", folder},
        {"--until", "jump"}, {"--until", "scene:Menu"}, {"--until", "scene:"}, {"--until", ""},
        {"--seconds", "0"}, {"--seconds", "-3"}, {"--seconds", "nan"}, {"--seconds", "inf"}, {"--seconds", "1s"},
        {"--frames", "0"}, {"--frames", "-5"}, {"--frames", "many"}, {"--frames", "0x10"}, {"--frames", "1e3"},
        {"--frames", "99999999999999999999"},
        {"--events", folder}, {"--events", missingFolder}, {"--events", ""},
        {"--dump", folder}, {"--dump", missingFolder},
        {"--size", "540"}, {"--size", "540x"}, {"--size", "x960"}, {"--size", "0x960"}, {"--size", "540x99999"},
        {"--size", "540X960"}, {"--size", "-540x960"}, {"--size", "540x960x3"},
        {"--screenshot", folder}, {"--screenshot", missingFolder},
        {"--fps"}, {"--level"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (auto& a : args) shown += a + " ";
        // Puts the arguments into any failure message, as the rows share the same expectations.
        SCOPED_TRACE(shown);
        auto r = parse(args);
        EXPECT_EQ(r.mode, CommandLine::Result::Mode::Exit);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.error.find(args[0]), std::string::npos) << r.error;
    }
}

// The first absolute path wins, in the order XDG folder, home, password entry. The XDG folder is
// taken as it is, while the other two get "/.local/share" added: "./data" with no HOME and
// "/home/q" in the password entry gives "/home/q/.local/share". With no absolute path among them
// there is no folder.
TEST(CommandLineDataHome, FollowsTheXdgRulesAndNeverTakesAnEmptyOrRelativeFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* passwd;
        std::optional<std::string> chosen;
    };
    const std::vector<Case> cases = {
        {"/data", "/home/p", "/home/q", "/data"},
        {nullptr, "/home/p", "/home/q", "/home/p/.local/share"},
        {"", "/home/p", "/home/q", "/home/p/.local/share"},
        {"data", "/home/p", "/home/q", "/home/p/.local/share"},
        {"./data", nullptr, "/home/q", "/home/q/.local/share"},
        {nullptr, "", "/home/q", "/home/q/.local/share"},
        {nullptr, "home", "/home/q", "/home/q/.local/share"},
        {nullptr, "", nullptr, std::nullopt},
        {"", "", "", std::nullopt},
        {"rel", "rel", "rel", std::nullopt},
    };
    for (const Case& c : cases) {
        // An unset variable is a null pointer, which must not be appended to a string, so a word
        // stands in for it.
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") + " HOME=" + (c.home ? c.home : "(unset)") +
                     " passwd=" + (c.passwd ? c.passwd : "(none)"));
        EXPECT_EQ(CommandLine::dataHome(c.xdg, c.home, c.passwd), c.chosen);
    }
}

TEST_F(CommandLineTest, ABadLevelIdSaysHowAnIdIsWritten) {
    // 0011 looks like an id: only the form says that levels count from 00, so world 00 ends at 0010.
    for (const char* id : {"0011", "311", "0400"}) {
        SCOPED_TRACE(id);
        const auto r = parse({"--level", id});
        EXPECT_EQ(r.exitCode, 2);
        // The words come from LevelCatalogue::idForm, and the range from the size of the table: a
        // world or level added there changes "0310" here.
        EXPECT_NE(r.error.find("two for the world then two for the level, each counted from 00 (0000 to 0310)"), std::string::npos)
            << r.error;
    }
}

TEST_F(CommandLineTest, UnknownArgumentsAndClashingFilesAreRefused) {
    auto unknown = parse({"--headles"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.error.find("--headles"), std::string::npos);
    EXPECT_EQ(parse({"level.txt"}).exitCode, 2);

    const std::string same = (dir / "out.json").string();
    // Both options are valid alone, so the shared file is the one reason to refuse. The message
    // has to name --dump, the second of the two.
    auto clash = parse({"--events", same, "--dump", same});
    EXPECT_EQ(clash.exitCode, 2);
    EXPECT_NE(clash.error.find("--dump"), std::string::npos) << clash.error;
    // The script exists and holds a good line, so the refusal can come only from using it as an
    // output as well.
    const std::string script = file("s.txt", "1 back\n");
    auto overwrite = parse({"--script", script, "--events", script});
    EXPECT_EQ(overwrite.exitCode, 2);
    EXPECT_NE(overwrite.error.find("--events"), std::string::npos) << overwrite.error;
}

// One file under two spellings, existing or still to be made: the second role is refused.
TEST_F(CommandLineTest, OneFileUnderAnyNameHasOneRole) {
    const std::string d = dir.string();
    fs::create_directories(dir / "sub");
    // Makes sub/x.json and subLink/x.json one file although x.json does not exist, so the folders
    // have to be resolved even where the file cannot be.
    fs::create_directory_symlink(dir / "sub", dir / "subLink");
    file("r.txt", "");
    // A hard link has a path of its own and no target to follow: only the identity of the file on
    // disk shows that the two are the same.
    fs::create_hard_link(dir / "r.txt", dir / "hard.txt");
    fs::create_symlink(dir / "r.txt", dir / "link.txt");
    fs::create_symlink("new.txt", dir / "dangling.txt");  // relative, to a file not made yet
    // Two links in a row, chain.txt to dangling.txt to new.txt, so following a single link is not
    // enough to find the clash.
    fs::create_symlink("dangling.txt", dir / "chain.txt");
    file("s.txt", "1 back\n");
    fs::create_hard_link(dir / "s.txt", dir / "scriptHard.txt");
    // A relative link in a folder reached through a folder link: ".." is the real folder's parent.
    fs::create_directories(dir / "deep" / "inner");
    fs::create_directory_symlink("deep/inner", dir / "into");
    // Through "into" the real folder is deep/inner, so "../mine.txt" means deep/mine.txt.
    // Shortening the path as text would give mine.txt beside "into" instead; the cases below
    // expect a clash with the first and none with the second.
    fs::create_symlink("../mine.txt", dir / "deep" / "inner" / "records.txt");
    struct Case {
        std::vector<std::string> args;
        bool clash;
    };
    // In each clash the second option is the one refused and the first the one that holds the
    // file. The cases without a clash use names that are nearly alike, such as new.txt and
    // new.txt2, or the same name in different folders, so that a loose comparison fails too.
    const std::vector<Case> cases = {
        {{"--prefs", d + "/new.txt", "--screenshot", d + "/./new.txt"}, true},
        {{"--prefs", "huedrop-clash-test.txt", "--screenshot", "./huedrop-clash-test.txt"}, true},
        {{"--prefs", d + "/new.txt", "--events", d + "/sub/../new.txt"}, true},
        {{"--events", d + "/sub/x.json", "--dump", d + "/subLink/x.json"}, true},
        {{"--prefs", d + "/r.txt", "--events", d + "/hard.txt"}, true},
        // Outputs refuse links of their own; the records may be one.
        {{"--prefs", d + "/link.txt", "--dump", d + "/r.txt"}, true},
        {{"--prefs", d + "/dangling.txt", "--screenshot", d + "/new.txt"}, true},
        {{"--prefs", d + "/chain.txt", "--events", d + "/new.txt"}, true},
        {{"--script", d + "/s.txt", "--screenshot", d + "/scriptHard.txt"}, true},
        {{"--prefs", d + "/into/records.txt", "--events", d + "/deep/mine.txt"}, true},
        {{"--prefs", d + "/into/records.txt", "--events", d + "/mine.txt"}, false},
        {{"--prefs", d + "/r.txt", "--events", "-", "--dump", "-"}, false},  // standard output is no file here
        {{"--prefs", d + "/new.txt", "--events", d + "/new.txt2"}, false},
        {{"--dump", d + "/x.json", "--events", d + "/sub/x.json"}, false},
        {{"--prefs", d + "/r.txt", "--screenshot", d + "/sub/r.txt"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        auto r = parse(c.args);
        if (!c.clash) {
            EXPECT_EQ(r.mode, CommandLine::Result::Mode::Run) << r.error;
            continue;
        }
        EXPECT_EQ(r.exitCode, 2);
        // rfind with position 0 can match only at the start, so this tests a prefix. Both paths
        // must appear as they were typed, for example with "/./" kept, so that users recognise
        // their own arguments.
        EXPECT_EQ(r.error.rfind(c.args[2] + ": " + c.args[3] + " is the file of " + c.args[0] + " (" + c.args[1] + ") already", 0), 0u)
            << r.error;
    }
    EXPECT_FALSE(fs::exists(dir / "new.txt")) << "nothing is made while checking";
    // This relative name lies in the working directory, outside the test's folder, so TearDown
    // would not remove it.
    EXPECT_FALSE(fs::exists("huedrop-clash-test.txt"));

    // The user's own records, found after the command line was read, are a role too.
    RunOptions run;
    // The records path is set directly, with no --prefs on a command line, so the message calls it
    // by the description passed in. hard.txt is the hard link to r.txt made above.
    run.prefs = dir / "r.txt";
    run.screenshot = dir / "hard.txt";
    EXPECT_EQ(CommandLine::fileClash(run, "the player's records").rfind("--screenshot: " + (dir / "hard.txt").string() +
                                                                       " is the file of the player's records", 0),
              0u);
}

TEST_F(CommandLineTest, ABadScriptLineIsExitTwoNamingFileAndLine) {
    // The first line is valid, with X alone, and the second has one number too many. The expected
    // ":2:" therefore shows that lines are counted from 1 and that the good line was passed.
    const std::string script = file("bad.txt", "0.5 tap 10\n1 tap 10 10 10\n");
    auto r = parse({"--headless", "--script", script});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.error.find(script + ":2: tap takes X and an optional Y"), std::string::npos) << r.error;
    // A tap that fits the default screen does not fit a smaller one.
    const std::string wide = file("wide.txt", "1 tap 600\n");
    EXPECT_EQ(parse({"--script", wide}).exitCode, 2);
    // The same file is accepted once the screen is 720 wide, which shows that x 600 was refused
    // for the default width of 540 and not for its form.
    EXPECT_EQ(parse({"--script", wide, "--size", "720x1280"}).mode, CommandLine::Result::Mode::Run);
}

// Help is a success: it ends with code 0 and its text is in output, not in error. A new option
// belongs in this list as well as in the help text.
TEST_F(CommandLineTest, HelpListsEveryOptionAndTheReport) {
    auto r = parse({"--help"});
    EXPECT_EQ(r.mode, CommandLine::Result::Mode::Exit);
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option : {"--headless", "--fps", "--seed", "--prefs", "--level", "--script", "--bot", "--until", "--seconds",
                               "--frames", "--events", "--dump", "--size", "--screenshot", "report"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
    // The report has a help text of its own, reached by putting --help after the word.
    auto report = parse({"report", "--help"});
    EXPECT_EQ(report.exitCode, 0);
    EXPECT_NE(report.output.find("--runs"), std::string::npos);
}

TEST_F(CommandLineTest, ReportTakesRunsAndSeed) {
    auto r = parse({"report", "--runs", "3", "--seed", "7"});
    ASSERT_EQ(r.mode, CommandLine::Result::Mode::Report) << r.error;
    EXPECT_EQ(r.report.runs, 3);
    EXPECT_EQ(r.report.seed, std::optional<std::uint64_t>(7));
    // With no options the report makes 20 runs and leaves the seed empty, so the caller can tell
    // that none was chosen.
    auto d = parse({"report"});
    EXPECT_EQ(d.report.runs, 20);
    EXPECT_FALSE(d.report.seed);
    // The first element spells out its type so that the plain braces after it are read as the same
    // type. In each row bad[1] is the option to be named. --level is refused here even with a
    // valid id, because the report does not take it.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"report", "--runs", "0"}, {"report", "--seed", "x"}, {"report", "--level", "0000"}}) {
        auto b = parse(bad);
        EXPECT_EQ(b.exitCode, 2);
        EXPECT_NE(b.error.find(bad[1]), std::string::npos) << b.error;
    }
}

}  // namespace
}  // namespace huedrop::app
