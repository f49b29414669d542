// Bad command lines and scripts: exit 2, a message naming the option or line, nothing run, nothing written.
#include "e2e/BinaryRun.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

namespace huedrop::e2e {
namespace {

// One folder serves all the cases, so a file left behind by one of them also fails those after it.
TEST(e2eBadInput, EveryBadOptionIsExitTwoNamingItAndWritesNothing) {
    BinaryRun b;
    const std::string good = b.write("good.txt", "1 tap 10\n");
    const std::vector<std::vector<std::string>> cases = {
        {"--fps", "0"}, {"--fps", "5000"}, {"--seed", "-3"}, {"--level", "0011"}, {"--level", "abcd"}, {"--level", "0500"},
        {"--script", "missing.txt"}, {"--until", "explode"}, {"--until", "scene:Credits"}, {"--seconds", "-1"},
        {"--frames", "0"}, {"--size", "540by960"}, {"--size", "1x1"}, {"--events", "no/such/folder/e.jsonl"},
        {"--dump", "."}, {"--screenshot", "no/such/folder/s.png"}, {"--prefs", "."}, {"--nonsense"},
        {"--events", "p.txt"},  // the same file as the records
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(nlohmann::json(bad).dump());
        std::vector<std::string> args = {"--headless", "--prefs", "p.txt", "--events", "e.jsonl", "--dump", "d.json", "--script", good};
        // The bad arguments go after a full set of good ones. Some cases therefore give an option
        // such as --prefs or --events twice, and the message must still name the one in bad[0].
        args.insert(args.end(), bad.begin(), bad.end());
        auto r = b.run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(bad[0]), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        // Neither p.txt, e.jsonl nor d.json may appear, so every option has to be checked before
        // the first output is created.
        EXPECT_EQ(b.files(), std::vector<std::string>{"good.txt"});
    }
}

TEST(e2eBadInput, ABadScriptLineIsExitTwoNamingFileLineAndCause) {
    BinaryRun b;
    const std::string script = b.write("bad.txt", "# replay\n0.5 tap 10\n1 tap ten\n");
    auto r = b.run({"--headless", "--script", script, "--prefs", "p.txt", "--events", "e.jsonl"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(script + ":3: tap: X \"ten\" is not a number"), std::string::npos) << r.err;
    const auto files = b.files();
    EXPECT_EQ(files, std::vector<std::string>{"bad.txt"});
}

TEST(e2eBadInput, AScriptPastItsLimitsIsExitTwoNamingFileAndLimit) {
    BinaryRun b;
    // Adds 7-byte lines until the text passes 4194304 bytes: 599187 lines make 4194309, five too
    // many. Each line is valid by itself, so only the total size can be the cause of the refusal.
    std::string text;
    while (text.size() <= (4u << 20)) text += "1 back\n";
    const std::string big = b.write("big.txt", text);
    // /dev/zero has no end and no newline, so the reader has to stop at the limit for one line;
    // waiting for the end of the file or of the line would never return.
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", "/dev/zero:1: the line is longer than 4096 characters"},
        {big, big + ": the script is larger than 4194304 bytes (4 MiB)"},
    };
    for (const auto& [script, says] : cases) {
        SCOPED_TRACE(script);
        auto r = b.run({"--headless", "--script", script, "--prefs", "p.txt", "--events", "e.jsonl"});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("--script: " + says), std::string::npos) << r.err;
        EXPECT_EQ(b.files(), std::vector<std::string>{"big.txt"});
    }
}

TEST(e2eBadInput, OneFileGivenTwoRolesIsExitTwoAndNothingIsTouched) {
    BinaryRun b;
    const std::string records = "huedrop-prefs 1\nend 0 00000000\n";  // read or not, it must stay as it is
    b.write("r.txt", records);
    // A hard link is a second name for the same file, which comparing paths as text would not
    // notice. Writing through it would change r.txt, so reading r.txt back covers both names.
    std::filesystem::create_hard_link(b.path("r.txt"), b.path("hard.jsonl"));
    std::filesystem::create_directories(b.path("data/huedrop/Huedrop"));
    b.write("data/huedrop/Huedrop/records.txt", records);
    // Moves the default place of the player's records into the test's folder. The case that uses
    // it gives no --prefs, so its --dump collides with that default file.
    const std::string data = "XDG_DATA_HOME=" + b.path("data").string();
    struct Case {
        std::vector<std::string> args;
        std::string environment, says;
    };
    // In the first case new.txt does not exist yet, so "./new.txt" and "new.txt" must be
    // recognised as one file without anything on disk to compare.
    const Case cases[] = {
        {{"--prefs", "new.txt", "--screenshot", "./new.txt"}, "", "--screenshot: ./new.txt is the file of --prefs (new.txt)"},
        {{"--prefs", "r.txt", "--events", "hard.jsonl"}, "", "--events: hard.jsonl is the file of --prefs (r.txt)"},
        {{"--dump", "data/huedrop/Huedrop/records.txt"}, data, "--dump: data/huedrop/Huedrop/records.txt is the file of the player's records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nlohmann::json(c.args).dump());
        std::vector<std::string> args = {"--headless", "--frames", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = b.run(args, c.environment);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(b.read("r.txt"), records);
        EXPECT_EQ(b.read("data/huedrop/Huedrop/records.txt"), records);
        // Sorted so that the comparison does not depend on the order in which the folder is
        // listed.
        auto files = b.files();
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"data", "hard.jsonl", "r.txt"}));
    }
}

TEST(e2eBadInput, AnOutputThatIsNoRegularFileOfItsOwnIsExitTwoAndNeverWaited) {
    BinaryRun b;
    b.write("precious.txt", "keep me");
    // A relative link target is resolved from the link's own folder, so this one reaches
    // precious.txt.
    std::filesystem::create_symlink("precious.txt", b.path("link"));
    // The target is missing: opening this link for writing would create made.txt, which the list
    // of files below would show.
    std::filesystem::create_symlink("made.txt", b.path("dangling"));
    ASSERT_EQ(::mkfifo(b.path("fifo").c_str(), 0600), 0);  // no reader: an open that waited would hang the test
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--events", "link"}, "--events: link is a symbolic link; an output is never written through one"},
        {{"--dump", "dangling"}, "--dump: dangling is a symbolic link"},
        {{"--screenshot", "fifo"}, "--screenshot: fifo is a FIFO (named pipe), not a regular file"},
        {{"--events", "fifo"}, "--events: fifo is a FIFO"},
        {{"--dump", "/dev/null"}, "--dump: /dev/null is a device, not a regular file"},
    };
    for (const auto& [args, says] : cases) {
        SCOPED_TRACE(says);
        std::vector<std::string> all = {"--headless", "--frames", "3", "--prefs", "p.txt"};
        all.insert(all.end(), args.begin(), args.end());
        auto r = b.run(all);
        EXPECT_EQ(r.status, 2);
        // The messages are searched for as substrings, so some cases give only the beginning of
        // theirs.
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
        EXPECT_EQ(b.read("precious.txt"), "keep me");
        auto files = b.files();
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"dangling", "fifo", "link", "precious.txt"}));
    }
}

// A script FIFO that nobody writes to: the run waits for it no longer than its own limit.
TEST(e2eBadInput, AScriptPipeWithNoWriterKeepsTheRunNoLongerThanItsLimit) {
    BinaryRun b;
    ASSERT_EQ(::mkfifo(b.path("script").c_str(), 0600), 0);
    // The limit of 0.2 seconds covers the wait for the script as well as the run. Running out of
    // it here is exit 2, as for any other script that cannot be used, since nothing has been
    // played yet.
    auto r = b.run({"--headless", "--seconds", "0.2", "--script", "script", "--prefs", "p.txt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--script: script: the script was not all there within 0.2 seconds, the run's limit"),
              std::string::npos)
        << r.err;
}

TEST(e2eBadInput, AClickOnAControlThatIsNotThereIsAFailureWhileRunning) {
    BinaryRun b;
    const std::string script = b.write("click.txt", "0.5 click Theme 1/Level 99\n");
    auto r = b.run({"--headless", "--script", script, "--prefs", "p.txt", "--events", "e.jsonl", "--dump", "d.json"});
    // The script is well formed, so the missing control shows only when the click falls due at 0.5
    // seconds. By then the run is under way, which makes this exit 1 instead of 2, with output
    // files left behind.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(script + ":1: click: no object \"Theme 1/Level 99\" in scene \"Main\""), std::string::npos) << r.err;
    // What was there when it stopped is still written.
    const auto events = b.events("e.jsonl");
    // Stops the test here if there are no events, because back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "error");
    EXPECT_EQ(nlohmann::json::parse(b.read("d.json"))["scene"], "Main");
}

TEST(e2eBadInput, HelpListsEveryOption) {
    BinaryRun b;
    auto r = b.run({"--help"});
    EXPECT_EQ(r.status, 0);
    // "report" has no dashes like the others, but the help text must mention it too.
    for (const char* option : {"--headless", "--fps", "--seed", "--prefs", "--level", "--script", "--bot", "--until", "--seconds",
                               "--frames", "--events", "--dump", "--size", "--screenshot", "report"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    EXPECT_TRUE(b.files().empty());
}

TEST(e2eBadInput, AWindowThatCannotOpenIsExitOneWithTheCause) {
    BinaryRun b;
    // Without --headless the program needs a window, and SDL cannot start video with a driver name
    // it does not know. The records file must not have been created by the time this fails.
    auto r = b.run({"--prefs", "p.txt", "--frames", "5"}, "SDL_VIDEODRIVER=no_such_driver");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("window"), std::string::npos) << r.err;
    EXPECT_TRUE(b.files().empty());
}

TEST(e2eBadInput, AScreenshotThatCannotBeMadeIsReportedNotHidden) {
    BinaryRun b;
    auto r = b.run({"--headless", "--frames", "3", "--prefs", "p.txt", "--screenshot", "s.png"});
    // Whether a picture can be drawn depends on the machine, so both outcomes are accepted. What
    // fails the test is exit 0 without a real PNG, or a failure that does not name the option. A
    // PNG starts with one non-letter byte followed by the letters "PNG", hence the three
    // characters from index 1.
    if (r.status == 0) {
        // Offscreen drawing is there: the file is a PNG.
        EXPECT_EQ(b.read("s.png").substr(1, 3), "PNG");
    } else {
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("--screenshot"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace huedrop::e2e
