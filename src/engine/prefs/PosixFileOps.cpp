#include "engine/prefs/PosixFileOps.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

std::shared_ptr<PrefFileOps> PrefFileOps::posix() {
    static const std::shared_ptr<PrefFileOps> real = std::make_shared<PosixFileOps>();
    return real;
}

const char* PrefFileOps::name(Op op) {
    switch (op) {
        case Op::open: return "open";
        case Op::write: return "write";
        case Op::fsync: return "fsync";
        case Op::close: return "close";
        case Op::rename: return "rename";
        case Op::syncFolder: return "folder sync";
        case Op::link: return "link";
    }
    return "?";
}

int PosixFileOps::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t PosixFileOps::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int PosixFileOps::fsync(int fd) { return ::fsync(fd); }
int PosixFileOps::close(int fd) { return ::close(fd); }
int PosixFileOps::rename(const char* from, const char* to) { return std::rename(from, to); }
int PosixFileOps::link(const char* from, const char* to) { return ::link(from, to); }

int PosixFileOps::syncFolder(const char* folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    int rc = ::fsync(fd);
    // Some file systems cannot sync a folder at all; there is nothing more to do there.
    if (rc != 0 && (errno == EINVAL || errno == ENOTSUP)) rc = 0;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return rc;
}

}  // namespace engine
