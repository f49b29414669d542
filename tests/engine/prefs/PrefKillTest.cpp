#include "PrefTestSupport.h"

#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using engine::PrefFileFormat;
using engine::PrefStore;
using prefs_test::TempFolder;

namespace {

// The keys of kill_writer/main.cpp, in the same order: key i holds the last
// frame that was a multiple of i + 1.
constexpr std::array<const char*, 5> keys = {"0003", "0110", "theme", "music", "0210"};

struct Reports {
    int started = -1;   // S: the frame the child found on disk
    int written = -1;   // W: the newest frame it began to write
    int durable = -1;   // D: the newest frame the store said was on disk
    int durableCount = 0;
    std::string partial;

    void take(const char* data, std::size_t size) {
        partial.append(data, size);
        std::size_t start = 0;
        for (std::size_t nl; (nl = partial.find('\n', start)) != std::string::npos; start = nl + 1) {
            const std::string line = partial.substr(start, nl - start);
            if (line.size() < 3) continue;
            const int frame = std::stoi(line.substr(2));
            if (line[0] == 'S') started = frame;
            if (line[0] == 'W') written = frame;
            if (line[0] == 'D') {
                durable = frame;
                ++durableCount;
            }
        }
        partial.erase(0, start);
    }
};

// Reads the child's reports until the deadline, until it has begun frame
// untilFrame, or (untilEnd) until it has ended.
void drain(int fd, Reports& reports, std::chrono::steady_clock::time_point deadline, bool untilEnd,
           int untilFrame = INT_MAX) {
    char buffer[8192];
    while (reports.written < untilFrame) {
        timespec timeout{};
        if (!untilEnd) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return;
            timeout.tv_sec = static_cast<time_t>(left.count() / 1000000);
            timeout.tv_nsec = static_cast<long>(left.count() % 1000000) * 1000;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::ppoll(&p, 1, untilEnd ? nullptr : &timeout, nullptr);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        reports.take(buffer, static_cast<std::size_t>(n));
    }
}

pid_t spawnWriter(const std::filesystem::path& file, int& readEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    std::string program = HUEDROP_PREFS_KILL_WRITER;
    std::string path = file.string();
    char* argv[] = {program.data(), path.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    readEnd = fds[0];
    return pid;
}

int killCount() {
    const char* longRun = std::getenv("HUEDROP_LONG_KILL");
    return longRun && std::string(longRun) == "1" ? 10000 : 200;
}

}  // namespace

TEST(PrefKill, RecordsSurviveSigkillAtAnyMoment) {
    TempFolder folder;
    const auto file = folder / "prefs.txt";
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // Most kills come a random number of frames into the writing, with a jitter that
    // spreads them over the disk work; some come early, while the store opens its file.
    std::uniform_int_distribution<int> framesIn(0, 40);
    std::uniform_int_distribution<int> jitterMicros(0, 2000);
    std::uniform_int_distribution<int> earlyMicros(0, 5000);
    SCOPED_TRACE("seed " + std::to_string(seed));

    const int kills = killCount();
    int onDisk = 0;  // frame of the file the last check found
    int roundsWithDurable = 0, newerThanDurable = 0, durableReports = 0, killedBeforeOpen = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int readEnd = -1;
        const pid_t child = spawnWriter(file, readEnd);
        ASSERT_GT(child, 0) << "cannot start " << HUEDROP_PREFS_KILL_WRITER;
        Reports reports;
        const auto now = std::chrono::steady_clock::now();
        if (round % 8 == 0) {
            drain(readEnd, reports, now + std::chrono::microseconds(earlyMicros(random)), false);
        } else {
            drain(readEnd, reports, now + std::chrono::seconds(10), false, onDisk + framesIn(random));
            drain(readEnd, reports, std::chrono::steady_clock::now() + std::chrono::microseconds(jitterMicros(random)),
                  false);
        }
        ::kill(child, SIGKILL);
        drain(readEnd, reports, {}, true);
        ::close(readEnd);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself: " << status;

        // The file always loads whole, and holds one frame's records: the last durable one or a later one written.
        const std::string text = prefs_test::readFile(file);
        if (text.empty()) {
            ASSERT_EQ(onDisk, 0) << "the file vanished";
            ASSERT_LT(reports.durable, 0);
        } else {
            const auto parsed = PrefFileFormat::parse(text);
            ASSERT_FALSE(parsed.damaged()) << parsed.damage.front().reason;
        }
        PrefStore fresh;
        fresh.open(file);
        const int frame = fresh.getInt(keys[0]);
        if (reports.started >= 0) {
            ASSERT_EQ(reports.started, onDisk) << "the child read another file than the test";
        }
        ASSERT_GE(frame, onDisk) << "an older file came back";
        ASSERT_GE(frame, reports.durable) << "a record reported on disk was lost";
        ASSERT_LE(frame, std::max(onDisk, reports.written)) << "a frame that was never written";
        std::map<std::string, int> expected;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const int step = static_cast<int>(i + 1);
            if (frame / step > 0) expected[keys[i]] = frame / step * step;
        }
        ASSERT_EQ(fresh.all(), expected) << "records of different frames mixed";

        onDisk = frame;
        killedBeforeOpen += reports.started < 0 ? 1 : 0;
        roundsWithDurable += reports.durable >= 0 ? 1 : 0;
        newerThanDurable += frame > std::max(reports.durable, 0) && reports.started >= 0 && frame > reports.started ? 1 : 0;
        durableReports += reports.durableCount;
    }
    std::cout << "[ kill test ] " << kills << " kills (seed " << seed << "): " << killedBeforeOpen
              << " before the store opened, " << roundsWithDurable << " after at least one durable report; "
              << durableReports << " durable reports in all; " << newerThanDurable
              << " kills found a file newer than the last durable report; last frame on disk " << onDisk << "\n";
    EXPECT_GT(roundsWithDurable, kills / 2) << "the kills came too early to test much";
}
