#include "engine/prefs/desktop/FlockPrefLock.h"

#include "engine/prefs/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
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
        for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    };
    const std::string lock = lockFile_.string();
    return lock + " is " + RegularFile::kindOf(mode) +
           ", not a regular file: records are written again once it is moved out of the way: mv -- " + quoted(lock) + " " +
           quoted(lock + ".moved");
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
        if (failure) {
            ops_->close(fd_);
            fd_ = -1;
            return failure;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + patience_;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (ops_->lock(fd_) == 0) return std::nullopt;
        const int error = errno;
        if (error == EINTR) continue;
        // Some network and user-space file systems have no locks: writing unlocked beats never writing.
        if (error == ENOLCK || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL) return std::nullopt;
        if (error != EWOULDBLOCK) return AtomicFile::Failure{Op::lock, error, {}};
        if (std::chrono::steady_clock::now() >= deadline)
            return AtomicFile::Failure{Op::lock, error,
                                       "held by another process for more than " + std::to_string(patience_.count()) +
                                           " ms"};
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(10000));
    }
}

}  // namespace engine
