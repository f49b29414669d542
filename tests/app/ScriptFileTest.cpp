/*
 * Checks that ScriptFile turns lines of the form "time action arguments" into actions ordered by
 * time, and that a bad script throws ScriptFile::Error with the file, the line where one is to
 * blame, and the cause. The first tests parse text in memory; the later ones load real paths,
 * among them a folder, a device and pipes, where reading must end by a size, line or time limit.
 * The pipe checks run in a fixed order and share one signal setting, which is put back at the end.
 */
#include "app/ScriptFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace huedrop::app {
namespace {

using Kind = ScriptFile::Action::Kind;

// The screen is 540 by 960, so a tap may have X from 0 to 539 and Y from 0 to 959. The name
// "play.txt" only labels errors; no such file is opened.
ScriptFile read(const std::string& text) { return ScriptFile::parse(text, "play.txt", 540, 960); }

struct GoodLine {
    std::string line;
    Kind kind;
    double seconds;
    float x, y;
    std::string path;
};

TEST(ScriptFile, ReadsEveryKindOfGoodLine) {
    // A tap without Y gets -1, which no valid Y can be. A click path keeps its inner spaces but
    // loses those around it, and a trailing carriage return is dropped. A swipe takes a distance,
    // so unlike a tap it may be negative.
    const GoodLine cases[] = {
        {"0 tap 10", Kind::Tap, 0, 10, -1, ""},
        {"1.5 tap 100 200", Kind::Tap, 1.5, 100, 200, ""},
        {"  2\ttap   539  959  ", Kind::Tap, 2, 539, 959, ""},
        {"3 tap 12.5 0 # comment after", Kind::Tap, 3, 12.5f, 0, ""},
        {"0.25 click Theme 1/Level 1", Kind::Click, 0.25, 0, -1, "Theme 1/Level 1"},
        {"4 click   Canvas/MenuButton  ", Kind::Click, 4, 0, -1, "Canvas/MenuButton"},
        {"5 back", Kind::Back, 5, 0, -1, ""},
        {"6 swipe -270", Kind::Swipe, 6, -270, -1, ""},
        {"+7 swipe 30.5", Kind::Swipe, 7, 30.5f, -1, ""},
        {"8 tap 5\r", Kind::Tap, 8, 5, -1, ""},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptFile s = read(c.line);
        ASSERT_EQ(s.actions().size(), 1u);
        const auto& a = s.actions()[0];
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_DOUBLE_EQ(a.seconds, c.seconds);
        EXPECT_FLOAT_EQ(a.x, c.x);
        EXPECT_FLOAT_EQ(a.y, c.y);
        EXPECT_EQ(a.path, c.path);
        EXPECT_EQ(a.line, 1);
    }
}

TEST(ScriptFile, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    ScriptFile s = read("# a replay\n\n   \n1 tap 5\n# more\n2 back\n");
    ASSERT_EQ(s.actions().size(), 2u);
    // Blank and comment lines yield no action but still count, so an error or action points at the
    // line seen in an editor.
    EXPECT_EQ(s.actions()[0].line, 4);
    EXPECT_EQ(s.actions()[1].line, 6);
    EXPECT_TRUE(read("").actions().empty());
    EXPECT_TRUE(read("# only a comment").actions().empty());
}

TEST(ScriptFile, OrdersActionsByTimeKeepingTheOrderOfEqualTimes) {
    ScriptFile s = read("3 back\n1 tap 1\n1 tap 2\n0.5 tap 3\n");
    ASSERT_EQ(s.actions().size(), 4u);
    // The times sort to 0.5, 1, 1, 3. The two taps at 1 s must keep their written order, X 1
    // before X 2, which an unstable sort would not promise.
    EXPECT_FLOAT_EQ(s.actions()[0].x, 3);
    EXPECT_FLOAT_EQ(s.actions()[1].x, 1);
    EXPECT_FLOAT_EQ(s.actions()[2].x, 2);
    EXPECT_EQ(s.actions()[3].kind, Kind::Back);
}

struct BadLine {
    std::string text;
    int line;
    std::string cause;  // a part of the message that names what was wrong
};

TEST(ScriptFile, TakesAsManyGesturesAtOneTimeAsFingersCanBeDown) {
    std::string ten;
    // Ten taps share 2 s, just at the limit, while twenty back keys share 3 s: back uses no finger
    // and is not counted. That makes 10 + 20 = 30 actions.
    for (int i = 0; i < 10; ++i) ten += "2 tap " + std::to_string(i) + "\n3 back\n3 back\n";
    EXPECT_EQ(read(ten).actions().size(), 30u);
}

TEST(ScriptFile, RefusesABadLineNamingFileLineAndCause) {
    const BadLine cases[] = {
        {"tap 5", 1, "the time \"tap\" is not a number"},
        {"-1 tap 5", 1, "is not a number of seconds"},
        {"nan tap 5", 1, "is not a number of seconds"},
        {"inf tap 5", 1, "is not a number of seconds"},
        {"1e3 tap 5", 1, "is not a number of seconds"},
        {"1.2.3 tap 5", 1, "is not a number of seconds"},
        {"1", 1, "an action is missing"},
        {"1 jump", 1, "unknown action \"jump\""},
        {"1 TAP 5", 1, "unknown action"},
        {"1 tap", 1, "tap takes X and an optional Y"},
        {"1 tap 1 2 3", 1, "tap takes X and an optional Y"},
        {"1 tap x", 1, "tap: X \"x\" is not a number"},
        {"1 tap 5 y", 1, "tap: Y \"y\" is not a number"},
        {"1 tap -1", 1, "off the screen"},
        {"1 tap 540", 1, "off the screen (0 to 539)"},
        {"1 tap 5 960", 1, "off the screen (0 to 959)"},
        {"1 click", 1, "click needs the object path"},
        {"1 click   # nothing", 1, "click needs the object path"},
        {"1 back now", 1, "back takes no arguments"},
        {"1 swipe", 1, "swipe takes one argument"},
        {"1 swipe 1 2", 1, "swipe takes one argument"},
        {"1 swipe left", 1, "swipe: DX \"left\" is not a number"},
        {"1 swipe 1000000", 1, "too far"},
        {"1 tap 5\n2 back\n\n# x\n3 tap", 5, "tap takes X"},
        {"1 tap 5\n" + std::string(5000, 'a'), 2, "longer than"},
        {std::string("1 tap 5\n2 back\0x", 16), 2, "NUL"},
        // Eleven fingers at 1.5 s, a back key between them: the eleventh is named.
        {"1.5 tap 1\n1.5 tap 2\n1.5 tap 3\n1.5 tap 4\n1.5 tap 5\n1.5 back\n1.5 click A\n1.5 swipe 9\n1.5 tap 8\n"
         "1.50 tap 9\n1.5 tap 10\n2 tap 1\n1.5 tap 11\n",
         13, "more than 10 taps, clicks and swipes at 1.5 s"},
    };
    for (const BadLine& c : cases) {
        // One case holds a line of 5000 characters, so the trace shows just the start of the text.
        SCOPED_TRACE(c.text.substr(0, 60));
        try {
            read(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const ScriptFile::Error& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only there, so the message must begin
            // with the file and line, not merely contain them.
            EXPECT_EQ(message.rfind("play.txt:" + std::to_string(c.line) + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.cause), std::string::npos) << message;
        }
    }
}

TEST(ScriptFile, LoadNamesAMissingFileOrAFolder) {
    const auto dir = std::filesystem::temp_directory_path() / "huedrop_script_test";
    std::filesystem::create_directories(dir);
    EXPECT_THROW(ScriptFile::load(dir / "absent.txt", 540, 960), ScriptFile::Error);
    try {
        ScriptFile::load(dir, 540, 960);
        ADD_FAILURE() << "a folder was read";
    } catch (const ScriptFile::Error& e) {
        EXPECT_NE(std::string(e.what()).find("is a folder"), std::string::npos);
    }
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before load opens it.
        std::ofstream(dir / "s.txt") << "1 tap 5\n2 flip\n";
    }
    try {
        ScriptFile::load(dir / "s.txt", 540, 960);
        ADD_FAILURE() << "a bad file was read";
    } catch (const ScriptFile::Error& e) {
        EXPECT_EQ(std::string(e.what()), (dir / "s.txt").string() + ":2: unknown action \"flip\" (tap, click, back or swipe)");
    }
    std::filesystem::remove_all(dir);
}

// Sources with no end: the reader stops at its limits, having held no more than them.
TEST(ScriptFile, LoadStopsAtTheSizeAndLineLimitsWhateverTheSource) {
    // The process id keeps test processes running at the same time from sharing this folder and
    // its pipes.
    const auto dir = std::filesystem::temp_directory_path() / ("huedrop_script_limits_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string tooLarge = "the script is larger than 4194304 bytes (4 MiB), the most a script may be";
    // Gives the error text, or "accepted" if load returns, so each check compares a whole message.
    const auto refusal = [](const std::filesystem::path& file) {
        try {
            ScriptFile::load(file, 540, 960);
        } catch (const ScriptFile::Error& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };

    // 64-byte lines up to the limit exactly: taken whole; one byte more is refused.
    const std::string line = "1 back #" + std::string(55, 'x') + "\n";
    ASSERT_EQ(ScriptFile::maxFileSize % line.size(), 0u);
    {
        std::ofstream out(dir / "full.txt", std::ios::binary);
        for (std::size_t i = 0; i < ScriptFile::maxFileSize / line.size(); ++i) out << line;
    }
    EXPECT_EQ(ScriptFile::load(dir / "full.txt", 540, 960).actions().size(), ScriptFile::maxFileSize / line.size());
    // A blank line is otherwise harmless, so only the size, now 4194305 bytes, can cause the
    // refusal.
    std::ofstream(dir / "full.txt", std::ios::binary | std::ios::app) << "\n";
    EXPECT_EQ(refusal(dir / "full.txt"), (dir / "full.txt").string() + ": " + tooLarge);

    // The longest line there may be, with a Windows line end or without; one character more is refused.
    for (const char* end : {"\r\n", "\n"}) {
        SCOPED_TRACE(end[0] == '\r' ? "CRLF" : "LF");
        // "2 back #" takes 8 of the 4096 characters, and the fillers take the rest. The line end
        // is not part of the length, neither "\n" nor "\r\n".
        const std::string longest = "2 back #" + std::string(ScriptFile::maxLineLength - 8, 'x');
        std::ofstream(dir / "long.txt", std::ios::binary) << longest << end << longest << end;
        EXPECT_EQ(ScriptFile::load(dir / "long.txt", 540, 960).actions().size(), 2u);
        std::ofstream(dir / "long.txt", std::ios::binary) << longest << end << longest << "y" << end;
        EXPECT_EQ(refusal(dir / "long.txt"), (dir / "long.txt").string() + ":2: the line is longer than 4096 characters");
    }

    // One endless line, and endless good lines through a pipe.
    EXPECT_EQ(refusal("/dev/zero"), "/dev/zero:1: the line is longer than 4096 characters");
    const auto fifo = dir / "endless";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Once the reader closes the pipe, the next write raises SIGPIPE, which would by default end
    // the whole test process. Ignored, it makes write return -1, and that ends the writer's loop.
    std::signal(SIGPIPE, SIG_IGN);
    long long written = 0;
    // Opening a pipe for writing waits for a reader, so this needs its own thread while load runs
    // on the main one.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        for (ssize_t n = 0; fd >= 0 && (n = ::write(fd, line.data(), line.size())) > 0;) written += n;
        if (fd >= 0) ::close(fd);
    });
    EXPECT_EQ(refusal(fifo), fifo.string() + ": " + tooLarge);
    // The join must come before written is read: it is a plain variable that the writer thread
    // changes.
    writer.join();
    // A full script and one too large differ only past the limit, so the reader has to take at
    // least one byte more than 4194304.
    EXPECT_GT(written, (long long)ScriptFile::maxFileSize) << "the writer ran until the reader gave up";

    // A pipe nobody writes to, or whose writer stops short of its end, keeps the reader no longer than its limit.
    const auto silent = dir / "silent";
    ASSERT_EQ(::mkfifo(silent.c_str(), 0600), 0);
    const std::string late = silent.string() +
                             ": the script was not all there within 0.05 seconds, the run's limit (a pipe that nobody writes to?)";
    const auto refusalWithin = [&](double seconds) {
        try {
            ScriptFile::load(silent, 540, 960, seconds);
        } catch (const ScriptFile::Error& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    // Nobody has opened the pipe for writing yet, so waiting for a writer must count against the
    // time limit too.
    EXPECT_EQ(refusalWithin(0.05), late);
    // Opened for both reading and writing, the pipe does not wait here for a reader on Linux.
    // While this descriptor is open the reader gets no end of file after the one good line, so
    // only the time limit can stop it.
    const int stalled = ::open(silent.c_str(), O_RDWR);  // a writer that holds the pipe open, having written one line
    ASSERT_GE(stalled, 0);
    ASSERT_EQ(::write(stalled, "1 back\n", 7), 7);
    EXPECT_EQ(refusalWithin(0.05), late);
    ::close(stalled);
    // The signal setting belongs to the whole process, so later tests would otherwise run with
    // SIGPIPE ignored.
    std::signal(SIGPIPE, SIG_DFL);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace huedrop::app
