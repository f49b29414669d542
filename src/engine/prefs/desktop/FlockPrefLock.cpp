/*
 * Holds the lock through one descriptor, opened and checked by the first acquire() and used again
 * by later ones. The lock is tried over and over with growing pauses until it is had or the
 * patience runs out. Nothing here unlocks: the lock lasts as long as the object. The other methods
 * only word the failures, naming what lies in the lock file's place or which process is in the
 * way.
 */
#include "engine/prefs/desktop/FlockPrefLock.h"

#include "engine/prefs/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <sys/stat.h>
#include <thread>

namespace engine {

using Op = PrefFileOps::Op;

FlockPrefLock::FlockPrefLock(std::shared_ptr<PrefFileOps> ops, std::filesystem::path lockFile,
                             std::chrono::milliseconds patience)
    : ops_(std::move(ops)), lockFile_(std::move(lockFile)), patience_(patience) {}

FlockPrefLock::~FlockPrefLock() {
    // Closing the only descriptor releases the flock.
    if (fd_ >= 0) ops_->close(fd_);
}

std::string FlockPrefLock::notRegular(mode_t mode) const {
    // Not replaced here: two games doing so at once could each end up holding a lock of its own.
    const auto quoted = [](const std::string& path) {
        std::string out = "'";
        // A quote cannot stand inside single quotes, so it closes them, adds an escaped one and
        // opens them again: it's becomes 'it'\''s', and the command can be pasted into a shell.
        for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    };
    const std::string lock = lockFile_.string();
    return lock + " is " + RegularFile::kindOf(mode) +
           ", not a regular file: records are written again once it is moved out of the way: mv -- " + quoted(lock) + " " +
           quoted(lock + ".moved");
}

// Needs fd_ open. A best effort for the message only: whatever cannot be read or matched ends as
// "another process".
std::string FlockPrefLock::holder() const {
    struct stat info {};
    if (ops_->fstat(fd_, &info) != 0) return "another process";
    // The kernel's table of locks: "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF".
    std::ifstream locks("/proc/locks");
    // Built in the table's own form, device numbers in hex and inode in decimal: device 8:1 with
    // inode 5678 gives "08:01:5678".
    char device[32];
    std::snprintf(device, sizeof device, "%02x:%02x:", major(info.st_dev), minor(info.st_dev));
    const std::string file = device + std::to_string(info.st_ino);
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string number, kind, advisory, access, pid, where;
        // A process still waiting has "->" before the kind, so its line is skipped and only
        // holders match.
        if (!(words >> number >> kind) || kind != "FLOCK" || !(words >> advisory >> access >> pid >> where)) continue;
        if (where != file || pid == std::to_string(::getpid())) continue;
        std::string name;
        std::getline(std::ifstream("/proc/" + pid + "/comm"), name);
        std::string stat;
        std::getline(std::ifstream("/proc/" + pid + "/stat"), stat);
        // The name in parentheses may itself hold spaces or parentheses, so the state is sought
        // from the last one: in "12 (a) b) T 1" it is the T two places on.
        const auto close = stat.rfind(')');
        const char state = close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
        std::string who = "process " + pid + (name.empty() ? "" : " (" + name + ")");
        // Ctrl-Z on a game in another terminal: it holds the lock until it runs again.
        if (state == 'T' || state == 't') who += ", which is stopped (fg in its terminal, or kill -CONT " + pid + ")";
        return who;
    }
    return "another process";
}

std::optional<AtomicFile::Failure> FlockPrefLock::acquire() {
    if (fd_ < 0) {
        fd_ = ops_->open(lockFile_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            const int error = errno;
            struct stat there {};
            // A link (O_NOFOLLOW) or a folder in the lock's place: what it is, and what to do.
            if ((error == ELOOP || error == EISDIR) && ::lstat(lockFile_.c_str(), &there) == 0 && !S_ISREG(there.st_mode))
                return AtomicFile::Failure{Op::open, error, notRegular(there.st_mode)};
            return AtomicFile::Failure{Op::open, error, {}};
        }
        struct stat info {};
        std::optional<AtomicFile::Failure> failure;
        if (ops_->fstat(fd_, &info) != 0)
            failure = AtomicFile::Failure{Op::fstat, errno, {}};
        else if (!S_ISREG(info.st_mode))
            failure = AtomicFile::Failure{Op::open, EINVAL, notRegular(info.st_mode)};
        // Back to -1, so that the next acquire() opens the path afresh and finds a file put right
        // meanwhile.
        if (failure) {
            ops_->close(fd_);
            fd_ = -1;
            return failure;
        }
    }
    // Checked only after a failed try, so a patience of zero still gets one. Running out leaves
    // fd_ open for the next call.
    const auto deadline = std::chrono::steady_clock::now() + patience_;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (ops_->lock(fd_) == 0) return std::nullopt;
        // Saved at once, as the calls holder() makes may change errno.
        const int error = errno;
        if (error == EINTR) continue;
        // Some network and user-space file systems have no locks: writing unlocked beats never writing.
        if (error == ENOLCK || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL) return std::nullopt;
        if (error != EWOULDBLOCK) return AtomicFile::Failure{Op::lock, error, {}};
        if (std::chrono::steady_clock::now() >= deadline)
            return AtomicFile::Failure{Op::lock, error,
                                       "held by " + holder() + " for more than " + std::to_string(patience_.count()) +
                                           " ms"};
        std::this_thread::sleep_for(pause);
        // Pauses run 200, 400, 800 and so on to 6400 microseconds, then stay at 10000: a short
        // hold is noticed soon, a long one costs little.
        pause = std::min(pause * 2, std::chrono::microseconds(10000));
    }
}

}  // namespace engine
