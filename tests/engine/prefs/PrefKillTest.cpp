#include "PrefTestSupport.h"

#include "engine/prefs/AtomicFile.h"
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

using engine::AtomicFile;
using engine::PrefFileFormat;
using engine::PrefStore;
using prefs_test::TempFolder;

namespace {

using Moment = std::chrono::steady_clock::time_point;

// The keys of kill_writer/main.cpp, in the same order: key i holds the last
// frame that was a multiple of i + 1.
constexpr std::array<const char*, 5> keys = {"0003", "0110", "theme", "music", "0210"};

// The writer's pacing: one hand-over of gathered changes per interval. Short, so
// that writes come often and kills land during them; the pacing is the game's.
constexpr double interval = 0.05;
constexpr const char* intervalText = "0.05";
// What a change may take to be on disk after its frame began: the interval, the
// frame itself and a commit (a millisecond or so) with a wide margin for a busy machine.
constexpr auto mayTake = std::chrono::milliseconds(50 + 450);
// Every this many rounds the kill comes well after mayTake, so that there are
// frames old enough that a kill must not lose them.
constexpr int lateEvery = 10;
constexpr auto lateKill = mayTake + std::chrono::milliseconds(100);

struct Reports {
    int started = -1;  // S: the frame the child found on disk
    int written = -1;  // W: the newest frame it began to write
    std::vector<std::pair<int, Moment>> begun;  // each W frame, and when the test had read it (no sooner)
    std::string partial;

    void take(const char* data, std::size_t size) {
        const Moment now = std::chrono::steady_clock::now();
        partial.append(data, size);
        std::size_t start = 0;
        for (std::size_t nl; (nl = partial.find('\n', start)) != std::string::npos; start = nl + 1) {
            const std::string line = partial.substr(start, nl - start);
            if (line.size() < 3) continue;
            const int frame = std::stoi(line.substr(2));
            if (line[0] == 'S') started = frame;
            if (line[0] == 'W') {
                written = frame;
                begun.emplace_back(frame, now);
            }
        }
        partial.erase(0, start);
    }
    // The newest frame that began at least mayTake before the kill: a kill must not lose it.
    int owed(Moment kill) const {
        int frame = -1;
        for (const auto& [n, at] : begun)
            if (at + mayTake <= kill) frame = n;
        return frame;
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

pid_t spawnWriter(const std::filesystem::path& file, int& readEnd, const char* id = nullptr) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    std::string program = HUEDROP_PREFS_KILL_WRITER;
    std::string pacing = intervalText;
    std::string path = file.string();
    std::string idText = id ? id : "";
    char* argv[] = {program.data(), pacing.data(), path.data(), id ? idText.data() : nullptr, nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    readEnd = fds[0];
    return pid;
}

// 200 kills in the normal suite; HUEDROP_LONG_KILL=1 makes it 10,000.
int killCount() {
    const char* longRun = std::getenv("HUEDROP_LONG_KILL");
    return longRun && std::string(longRun) == "1" ? 10000 : 200;
}

// One of the two writers of the paired test, and when the test kills it.
struct Writer {
    pid_t pid = -1;
    int fd = -1;
    Reports reports;
    int target = 0;  // kill once it has begun this frame ...
    Moment killAt{};  // ... and this moment has come
    Moment killedAt{};
    bool due = false;
    bool killed = false;
};

// Reads what the writers still alive have said, for at most the given time.
void listen(std::array<Writer, 2>& writers, std::chrono::microseconds most) {
    std::array<pollfd, 2> polls{};
    nfds_t count = 0;
    std::array<Writer*, 2> whose{};
    for (Writer& w : writers) {
        if (w.killed) continue;
        polls[count] = {w.fd, POLLIN, 0};
        whose[count++] = &w;
    }
    timespec timeout{0, static_cast<long>(most.count()) * 1000};
    if (::ppoll(polls.data(), count, &timeout, nullptr) <= 0) return;
    char buffer[8192];
    for (nfds_t i = 0; i < count; ++i) {
        if (!(polls[i].revents & (POLLIN | POLLHUP))) continue;
        const ssize_t n = ::read(polls[i].fd, buffer, sizeof buffer);
        if (n > 0) whose[i]->reports.take(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

// The promise: after a kill at any moment the file loads whole, and no change
// older than the pacing's interval (and the commit it takes) is lost.
TEST(PrefKill, RecordsSurviveSigkillAtAnyMoment) {
    TempFolder folder;
    const auto file = folder / "prefs.txt";
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // Most kills come a random number of frames into the writing, with a jitter that
    // spreads them over the disk work; some come early, while the store opens its file,
    // and some late, once frames are old enough that they must be on disk.
    std::uniform_int_distribution<int> framesIn(0, 40);
    std::uniform_int_distribution<int> jitterMicros(0, 2000);
    std::uniform_int_distribution<int> earlyMicros(0, 5000);
    std::uniform_int_distribution<int> lateJitterMicros(0, static_cast<int>(interval * 1e6));
    SCOPED_TRACE("seed " + std::to_string(seed));

    const int kills = killCount();
    int onDisk = 0;  // frame of the file the last check found
    int roundsOwing = 0, killedBeforeOpen = 0, newerThanOwed = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int readEnd = -1;
        const pid_t child = spawnWriter(file, readEnd);
        ASSERT_GT(child, 0) << "cannot start " << HUEDROP_PREFS_KILL_WRITER;
        Reports reports;
        const auto now = std::chrono::steady_clock::now();
        if (round % 8 == 0) {
            drain(readEnd, reports, now + std::chrono::microseconds(earlyMicros(random)), false);
        } else if (round % lateEvery == lateEvery - 1) {
            drain(readEnd, reports, now + lateKill + std::chrono::microseconds(lateJitterMicros(random)), false);
        } else {
            drain(readEnd, reports, now + std::chrono::seconds(10), false, onDisk + framesIn(random));
            drain(readEnd, reports, std::chrono::steady_clock::now() + std::chrono::microseconds(jitterMicros(random)),
                  false);
        }
        const Moment killedAt = std::chrono::steady_clock::now();
        ::kill(child, SIGKILL);
        drain(readEnd, reports, {}, true);
        ::close(readEnd);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself: " << status;

        // The file always loads whole, and holds one frame's records: one no older than
        // what the kill may lose, and one that was written.
        const int owed = reports.owed(killedAt);
        const std::string text = prefs_test::readFile(file);
        if (text.empty()) {
            ASSERT_EQ(onDisk, 0) << "the file vanished";
            ASSERT_LE(owed, 0) << "frame " << owed << " began over " << mayTake.count() << " ms before the kill";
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
        ASSERT_GE(frame, owed) << "frame " << owed << " began over " << mayTake.count()
                               << " ms before the kill and was lost";
        ASSERT_LE(frame, std::max(onDisk, reports.written)) << "a frame that was never written";
        std::map<std::string, int> expected;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const int step = static_cast<int>(i + 1);
            if (frame / step > 0) expected[keys[i]] = frame / step * step;
        }
        ASSERT_EQ(fresh.all(), expected) << "records of different frames mixed";

        killedBeforeOpen += reports.started < 0 ? 1 : 0;
        roundsOwing += owed > onDisk ? 1 : 0;
        newerThanOwed += frame > std::max(owed, onDisk) ? 1 : 0;
        onDisk = frame;
    }
    std::cout << "[ kill test ] " << kills << " kills (seed " << seed << "): " << killedBeforeOpen
              << " before the store opened, " << roundsOwing << " where frames of that run were old enough to be owed; "
              << newerThanOwed << " kills found a file newer than what was owed; last frame on disk " << onDisk << "\n";
    EXPECT_GE(roundsOwing, kills / lateEvery / 2) << "the kills came too early to test much";
}

TEST(PrefKill, TwoWritersOnOneFileKilledAtRandomNeverLoseABest) {
    TempFolder folder;
    const auto file = folder / "prefs.txt";
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> framesIn(0, 40);
    std::uniform_int_distribution<int> jitterMicros(0, 2000);
    std::uniform_int_distribution<int> earlyMicros(0, 5000);
    std::uniform_int_distribution<int> lateJitterMicros(0, static_cast<int>(interval * 1e6));
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine::PrefKeyRules rules;
    rules.set("0003", engine::PrefKeyRules::Rule::keepGreater);
    rules.set("0100", engine::PrefKeyRules::Rule::keepGreater);
    rules.set("0101", engine::PrefKeyRules::Rule::keepGreater);

    const int kills = killCount();
    std::array<int, 2> own{0, 0};  // each writer's frame on disk after the last round
    int shared = 0;                // the shared best on disk after the last round
    int roundsBothOwing = 0, mergedUnder = 0;
    for (int round = 0; round * 2 < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::array<Writer, 2> writers;
        const bool early = round % 8 == 0;
        const bool late = !early && round % lateEvery == lateEvery - 1;
        const auto start = std::chrono::steady_clock::now();
        for (int id = 0; id < 2; ++id) {
            Writer& w = writers[id];
            w.pid = spawnWriter(file, w.fd, id == 0 ? "0" : "1");
            ASSERT_GT(w.pid, 0) << "cannot start " << HUEDROP_PREFS_KILL_WRITER;
            w.target = early || late ? INT_MIN : own[id] + framesIn(random);
            if (early || late) {
                w.due = true;
                w.killAt = start + (early ? std::chrono::microseconds(earlyMicros(random))
                                          : lateKill + std::chrono::microseconds(lateJitterMicros(random)));
            }
        }
        // Each is killed on its own clock, so that kills land while the other writes, locks or waits.
        while (!writers[0].killed || !writers[1].killed) {
            const auto now = std::chrono::steady_clock::now();
            ASSERT_LT(now - start, std::chrono::seconds(20)) << "the writers made no progress";
            for (Writer& w : writers) {
                if (w.killed) continue;
                if (!w.due && w.reports.written >= w.target) {
                    w.due = true;
                    w.killAt = now + std::chrono::microseconds(jitterMicros(random));
                }
                if (w.due && now >= w.killAt) {
                    w.killedAt = std::chrono::steady_clock::now();
                    ::kill(w.pid, SIGKILL);
                    w.killed = true;
                }
            }
            listen(writers, std::chrono::microseconds(200));
        }
        for (Writer& w : writers) {
            drain(w.fd, w.reports, {}, true);
            ::close(w.fd);
            int status = 0;
            ::waitpid(w.pid, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "a writer ended by itself: " << status;
        }

        // The file always loads whole, and no change older than the interval (and its commit) is lost.
        const std::string text = prefs_test::readFile(file);
        if (!text.empty()) {
            const auto parsed = PrefFileFormat::parse(text);
            ASSERT_FALSE(parsed.damaged()) << parsed.damage.front().reason;
        }
        PrefStore fresh;
        fresh.setKeyRules(rules);
        fresh.open(file);
        const int nowShared = fresh.getInt("0003");
        int sharedCeiling = shared;
        std::array<int, 2> owed{};
        for (int id = 0; id < 2; ++id) {
            const Reports& r = writers[id].reports;
            owed[id] = r.owed(writers[id].killedAt);
            const int mine = fresh.getInt("010" + std::to_string(id));
            if (r.started >= 0) {
                ASSERT_EQ(r.started, own[id]) << "writer " << id << " read another file than the test";
            }
            ASSERT_GE(mine, own[id]) << "writer " << id << ": an older record came back";
            ASSERT_GE(mine, owed[id]) << "writer " << id << ": frame " << owed[id] << " began over " << mayTake.count()
                                      << " ms before its kill and was lost";
            ASSERT_LE(mine, std::max(own[id], r.written)) << "writer " << id << ": a frame never written";
            if (owed[id] >= 1) {
                ASSERT_GE(nowShared, owed[id] * 2 + id) << "writer " << id << "'s best was lost by the other's write";
            }
            sharedCeiling = std::max(sharedCeiling, r.written * 2 + id);
        }
        ASSERT_GE(nowShared, shared) << "the shared best went down";
        ASSERT_LE(nowShared, sharedCeiling) << "a best that was never written";
        ASSERT_EQ(AtomicFile::damagedCopies(file), std::vector<std::filesystem::path>{}) << "a kill left a damaged file";
        roundsBothOwing += owed[0] > own[0] && owed[1] > own[1] ? 1 : 0;
        // A writer whose owed best lies below the one on disk wrote under the other's, not over it.
        for (int id = 0; id < 2; ++id) mergedUnder += owed[id] >= 1 && owed[id] * 2 + id < nowShared ? 1 : 0;
        for (int id = 0; id < 2; ++id) own[id] = fresh.getInt("010" + std::to_string(id));
        shared = nowShared;
    }
    const auto leftovers = prefs_test::namesIn(
        folder.path(), [&](const std::string& name) { return AtomicFile::isTemporaryOf(file, name); });
    std::cout << "[ kill test ] two writers, " << kills << " kills (seed " << seed << "): " << roundsBothOwing
              << " rounds where both had frames old enough to be owed; " << mergedUnder
              << " times a writer's owed best lay below the other's and was kept under it; "
              << leftovers.size() << " temporary files left by kills mid-write; frames on disk " << own[0] << " and "
              << own[1] << "\n";
    EXPECT_GE(roundsBothOwing, kills / 2 / lateEvery / 2) << "the kills came too early to test much";
}
