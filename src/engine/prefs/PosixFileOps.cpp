/*
 * Carries out the file operations with the matching system calls and turns operations and errno
 * values into text for messages. Most methods are bare forwards: results, short counts and errno
 * reach the caller as the system gave them, so retrying after EINTR or a partial write is the
 * caller's work. Folder sync is the one built from several calls, and it keeps errno intact across
 * them.
 */
#include "engine/prefs/PosixFileOps.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {
namespace {

// strerror_r comes in two shapes: the XSI one returns a status, the GNU one the text.
[[maybe_unused]] const char* textOf(int status, const char* buffer) { return status == 0 ? buffer : nullptr; }
[[maybe_unused]] const char* textOf(const char* text, const char*) { return text; }

}  // namespace

// Made on the first call and shared from then on; the object has no state of its own.
std::shared_ptr<PrefFileOps> PrefFileOps::posix() {
    static const std::shared_ptr<PrefFileOps> real = std::make_shared<PosixFileOps>();
    return real;
}

const char* PrefFileOps::name(Op op) {
    switch (op) {
        case Op::open: return "open";
        case Op::read: return "read";
        case Op::write: return "write";
        case Op::fsync: return "fsync";
        case Op::close: return "close";
        case Op::rename: return "rename";
        case Op::syncFolder: return "folder sync";
        case Op::link: return "link";
        case Op::unlink: return "unlink";
        case Op::fstat: return "fstat";
        case Op::lock: return "lock";
    }
    return "?";
}

std::string PrefFileOps::errorText(int error) {
    char buffer[256];
    buffer[0] = '\0';
    // The return type of strerror_r picks the textOf overload at compile time. The GNU form may
    // return a fixed string and leave the buffer untouched, so the buffer must not be read
    // directly.
    const char* text = textOf(::strerror_r(error, buffer, sizeof buffer), buffer);
    if (text == nullptr || *text == '\0') return "error " + std::to_string(error);
    return text;
}

int PosixFileOps::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t PosixFileOps::read(int fd, void* data, std::size_t size) { return ::read(fd, data, size); }
ssize_t PosixFileOps::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int PosixFileOps::fsync(int fd) { return ::fsync(fd); }
int PosixFileOps::close(int fd) { return ::close(fd); }
int PosixFileOps::rename(const char* from, const char* to) { return std::rename(from, to); }
int PosixFileOps::link(const char* from, const char* to) { return ::link(from, to); }
int PosixFileOps::unlink(const char* path) { return ::unlink(path); }
int PosixFileOps::fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
// LOCK_NB makes this return at once with -1 and EWOULDBLOCK when the lock is held elsewhere,
// instead of waiting.
int PosixFileOps::lock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB); }

int PosixFileOps::syncFolder(const char* folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    int rc = ::fsync(fd);
    // Some file systems cannot sync a folder at all; there is nothing more to do there.
    if (rc != 0 && (errno == EINVAL || errno == ENOTSUP)) rc = 0;
    const int saved = errno;
    ::close(fd);
    // close may change errno, and AtomicFile::replace reads it after a failed sync to fill its
    // Failure.
    errno = saved;
    return rc;
}

}  // namespace engine
