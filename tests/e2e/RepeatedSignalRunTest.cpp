// The real binary stopped by signals that do not come one at a time: a second
// one a few milliseconds after the first (Ctrl-C pressed twice, a terminal
// closed, which sends SIGHUP twice), one before the run is set up, and the
// SIGPIPE of a pipeline whose reader has had enough. Whatever the event log
// says was stored must be in the records file afterwards.
#include "e2e/BinaryRun.h"
#include "engine/prefs/PrefFileFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <sstream>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <pty.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace huedrop::e2e {
namespace {

// The endless level with the built-in player: a new best many times a millisecond,
// so that a stop always has records of its last interval still to write.
const std::vector<std::string> endlessPlay = {"--headless", "--level", "0010", "--bot", "--seconds", "100000000",
                                              "--prefs",    "p.txt",   "--events", "e.jsonl"};
const std::string key = "0010";

std::vector<std::string> withSeed(std::vector<std::string> args, unsigned seed) {
    args.insert(args.end(), {"--seed", std::to_string(seed)});
    return args;
}

// 20 rounds in the normal suite; HUEDROP_LONG_KILL=1 makes it 300.
int rounds(int normal) {
    const char* longRun = std::getenv("HUEDROP_LONG_KILL");
    return longRun && std::string(longRun) == "1" ? 300 : normal;
}

bool recordsBegun(const BinaryRun& b) { return b.read("p.txt").find(key + "=") != std::string::npos; }

// Waits (30 s at most) until the run has stored its first best.
bool waitForRecords(const BinaryRun& b, pid_t child) {
    for (int i = 0; i < 30000; ++i) {
        if (recordsBegun(b)) return true;
        int raw = 0;
        if (::waitpid(child, &raw, WNOHANG) == child) return false;
        ::usleep(1000);
    }
    return false;
}

struct Outcome {
    bool logWhole = true;    // every line of the event log is whole JSON
    int lastLogged = -1;     // the newest best the log says was stored
    int onDisk = -1;         // the best in the records file
    std::vector<std::string> leftovers;
};

Outcome outcomeOf(const BinaryRun& b) {
    Outcome o;
    std::istringstream log(b.read("e.jsonl"));
    const std::string text = b.read("e.jsonl");
    o.logWhole = text.empty() || text.back() == '\n';
    for (std::string line; std::getline(log, line);) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded()) {
            o.logWhole = false;
            continue;
        }
        if (event.value("event", "") == "record" && event.value("key", "") == key) o.lastLogged = event["value"];
    }
    const auto records = engine::PrefFileFormat::parse(b.read("p.txt"));
    if (!records.damaged() && records.entries.count(key)) o.onDisk = records.entries.at(key);
    for (const std::string& f : b.files())
        if (f.find(".tmp") != std::string::npos || (f.find(".lock") == std::string::npos && f.find("p.txt.") == 0))
            o.leftovers.push_back(f);
    return o;
}

constexpr std::array<int, 3> stopSignals = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

// In the kill test's style: many runs, each stopped at a random moment by a signal and
// 0 to 20 ms later by another. The second never cuts the stop's writes short.
TEST(e2eRepeatedSignal, ASecondSignalDuringTheStopLosesNothingThatWasLogged) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::uniform_int_distribution<int> intoPlayMicros(0, 300000);
    std::uniform_int_distribution<int> gapMicros(0, 20000);
    std::uniform_int_distribution<std::size_t> which(0, stopSignals.size() - 1);
    const int n = rounds(20);
    int losses = 0, cutLogs = 0, wrongStatus = 0;
    for (int round = 0; round < n; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        BinaryRun b;
        const pid_t child = b.start(withSeed(endlessPlay, seed + round));
        ASSERT_GT(child, 0);
        ASSERT_TRUE(waitForRecords(b, child)) << "the run stored no best";
        const int first = stopSignals[which(random)], second = stopSignals[which(random)];
        ::usleep(intoPlayMicros(random));
        ::kill(child, first);
        ::usleep(gapMicros(random));
        ::kill(child, second);
        const auto r = b.wait(child);
        const Outcome o = outcomeOf(b);
        // Two signals pending at once are taken lowest number first, whichever was sent first:
        // either is the stop's, and the process always exits rather than dies.
        const bool stoppedBy = r.status == 128 + first || r.status == 128 + second;
        wrongStatus += stoppedBy ? 0 : 1;
        cutLogs += o.logWhole ? 0 : 1;
        losses += o.onDisk < o.lastLogged ? 1 : 0;
        EXPECT_TRUE(stoppedBy) << "exit status " << r.status << " after " << strsignal(first) << " then "
                               << strsignal(second) << ": " << r.err;
        EXPECT_TRUE(o.logWhole);
        EXPECT_GT(o.lastLogged, 0);
        EXPECT_EQ(o.onDisk, o.lastLogged) << "the file must hold the last best the log says was stored";
        EXPECT_EQ(o.leftovers, std::vector<std::string>{});
    }
    std::cout << "[ kill test ] two stop signals 0-20 ms apart, " << n << " runs (seed " << seed << "): " << losses
              << " lost logged bests, " << cutLogs << " cut event logs, " << wrongStatus << " wrong exit statuses\n";
}

// A closed terminal: the kernel hangs up the session's terminal (SIGHUP) and the shell
// passes one on, while the game's standard error goes nowhere.
TEST(e2eRepeatedSignal, AClosedTerminalStopsTheRunWithEverythingWritten) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::uniform_int_distribution<int> intoPlayMicros(0, 200000);
    std::uniform_int_distribution<int> gapMicros(0, 20000);
    const int n = rounds(6) / (rounds(6) > 6 ? 3 : 1);
    int losses = 0;
    for (int round = 0; round < n; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        BinaryRun b;
        std::vector<std::string> argvText = {BinaryRun::binary()};
        for (const std::string& a : withSeed(endlessPlay, seed + round)) argvText.push_back(a);
        std::vector<char*> argv;
        for (auto& a : argvText) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string dir = b.path("").string();
        int terminal = -1;
        const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
        if (child == 0) {
            for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(s, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            if (::chdir(dir.c_str()) != 0) ::_exit(127);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ASSERT_GT(child, 0);
        ::fcntl(terminal, F_SETFL, O_NONBLOCK);
        // What the game says on its terminal is read, so that it never waits on a full one.
        const auto drain = [&] {
            char buffer[4096];
            while (::read(terminal, buffer, sizeof buffer) > 0) {
            }
        };
        bool begun = false;
        for (int i = 0; i < 30000 && !begun; ++i) {
            drain();
            begun = recordsBegun(b);
            if (!begun) ::usleep(1000);
        }
        ASSERT_TRUE(begun) << "the run stored no best";
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(intoPlayMicros(random));
        while (std::chrono::steady_clock::now() < until) {
            drain();
            ::usleep(500);
        }
        ::close(terminal);  // the window of the terminal is closed: the kernel sends SIGHUP
        ::usleep(gapMicros(random));
        ::kill(child, SIGHUP);
        const auto r = b.wait(child);
        const Outcome o = outcomeOf(b);
        losses += o.onDisk < o.lastLogged ? 1 : 0;
        EXPECT_EQ(r.status, 128 + SIGHUP);
        EXPECT_TRUE(o.logWhole);
        EXPECT_GT(o.lastLogged, 0);
        EXPECT_EQ(o.onDisk, o.lastLogged) << "the file must hold the last best the log says was stored";
        EXPECT_EQ(o.leftovers, std::vector<std::string>{});
    }
    std::cout << "[ kill test ] closed terminals, " << n << " runs (seed " << seed << "): " << losses
              << " lost logged bests\n";
}

// A signal that comes before the run has its handlers (one sent as the program starts
// is pending when its main() begins) is caught once they are in, not fatal.
TEST(e2eRepeatedSignal, ASignalBeforeTheRunIsSetUpStopsItCleanly) {
    for (int s : stopSignals) {
        SCOPED_TRACE(strsignal(s));
        BinaryRun b;
        const std::string bin = BinaryRun::binary();
        // A few seconds of play at most: a run that never takes the signal ends by itself and fails.
        std::vector<std::string> argvText = {bin, "--headless", "--level", "0010", "--bot", "--seconds", "10000",
                                             "--prefs", "p.txt", "--events", "e.jsonl", "--seed", "4"};
        std::vector<char*> argv;
        for (auto& a : argvText) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string dir = b.path("").string();
        const pid_t child = ::fork();
        if (child == 0) {
            const int devnull = ::open("/dev/null", O_RDWR);
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            ::signal(s, SIG_DFL);
            // Held and pending across exec: there when main() starts, as if sent that instant.
            sigset_t held;
            sigemptyset(&held);
            sigaddset(&held, s);
            ::sigprocmask(SIG_SETMASK, &held, nullptr);
            ::raise(s);
            if (::chdir(dir.c_str()) != 0) ::_exit(127);
            ::execv(bin.c_str(), argv.data());
            ::_exit(127);
        }
        ASSERT_GT(child, 0);
        int raw = 0;
        ASSERT_EQ(::waitpid(child, &raw, 0), child);
        ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
        EXPECT_EQ(WEXITSTATUS(raw), 128 + s);
        const Outcome o = outcomeOf(b);
        EXPECT_TRUE(o.logWhole);
        EXPECT_EQ(o.onDisk, o.lastLogged);
    }
}

// `--events - | head`: the reader leaves early. The run stops as SIGPIPE would end it (141),
// with its records written, and says nothing of a failed write; also when SIGPIPE is ignored.
TEST(e2eRepeatedSignal, AReaderThatLeavesAPipeEarlyIsACleanStop) {
    for (const std::string ignore : {"", "trap '' PIPE; "}) {
        SCOPED_TRACE(ignore.empty() ? "SIGPIPE as it comes" : "SIGPIPE ignored");
        BinaryRun b;
        const std::string command = "cd '" + b.path("").string() + "' && { (" + ignore + "exec '" + BinaryRun::binary() +
                                    "' --headless --level 0010 --bot --seconds 30000 --seed 6 --prefs p.txt"
                                    " --events - --dump d.json 2>err.txt); echo $? >status.txt; } | head -n 3 >head.txt";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(b.read("status.txt"), "141\n");
        EXPECT_EQ(b.read("err.txt"), "");
        std::istringstream head(b.read("head.txt"));
        int lines = 0;
        for (std::string line; std::getline(head, line); ++lines) EXPECT_FALSE(nlohmann::json::parse(line).is_discarded());
        EXPECT_EQ(lines, 3);
        // What the run held at its end is what the file holds.
        const auto dump = nlohmann::json::parse(b.read("d.json"));
        const auto records = engine::PrefFileFormat::parse(b.read("p.txt"));
        ASSERT_FALSE(records.damaged());
        using Records = std::map<std::string, int>;
        EXPECT_EQ(records.entries, dump["records"].get<Records>());
    }
}

}  // namespace huedrop::e2e
