#include "engine/prefs/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr int maxLinkHops = 40;  // as the kernel's own limit for a path

}  // namespace

std::string RegularFile::kindOf(mode_t mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

RegularFile::Resolved RegularFile::resolve(const std::filesystem::path& path) {
    Resolved resolved{path, std::nullopt};
    for (int hop = 0; hop <= maxLinkHops; ++hop) {
        struct stat info {};
        // Anything that cannot be looked at here is left to the read, which says why.
        if (::lstat(resolved.file.c_str(), &info) != 0) return resolved;
        if (!S_ISLNK(info.st_mode)) {
            if (!S_ISREG(info.st_mode)) resolved.refusal = "is " + kindOf(info.st_mode) + ", not a regular file";
            return resolved;
        }
        char target[PATH_MAX];
        const ssize_t size = ::readlink(resolved.file.c_str(), target, sizeof target - 1);
        if (size < 0) return resolved;
        const std::filesystem::path next(std::string(target, static_cast<std::size_t>(size)));
        if (next.is_absolute()) {
            resolved.file = next;
            continue;
        }
        // As the kernel reads it: from the folder the link really lies in, whatever links
        // the path took to get there. Taken as text, "via/../x" would name another file
        // when "via" is itself a link; nothing is normalised for the same reason.
        const std::filesystem::path folder = resolved.file.has_parent_path() ? resolved.file.parent_path() : ".";
        char real[PATH_MAX];
        if (::realpath(folder.c_str(), real) == nullptr) return resolved;
        resolved.file = std::filesystem::path(real) / next;
    }
    resolved.file = path;
    resolved.refusal = "is a symbolic link that loops (or a chain of more than " + std::to_string(maxLinkHops) + " links)";
    return resolved;
}

RegularFile::Read RegularFile::read(PrefFileOps& ops, const std::filesystem::path& file, std::size_t cap) {
    using Op = PrefFileOps::Op;
    Read read;
    // O_NONBLOCK: a FIFO or a device put there must not stop the game in open().
    const int fd = ops.open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        if (error == ENOENT || error == ENOTDIR) {
            // A path through something that is not a folder holds no file either.
            read.kind = Read::Kind::missing;
        } else if ((error == ELOOP || error == ENXIO || error == EWOULDBLOCK) && ::lstat(file.c_str(), &info) == 0 &&
                   !S_ISREG(info.st_mode)) {
            // A link that appeared in place of the file, a socket, or a device that refuses to open.
            read.kind = Read::Kind::notRegular;
            read.notRegular = kindOf(info.st_mode);
        } else {
            read.kind = Read::Kind::failed;
            read.error = error;
        }
        return read;
    }
    struct stat info {};
    if (ops.fstat(fd, &info) != 0) {
        read.kind = Read::Kind::failed;
        read.error = errno;
        read.op = Op::fstat;
        ops.close(fd);
        return read;
    }
    if (!S_ISREG(info.st_mode)) {
        read.kind = Read::Kind::notRegular;
        read.notRegular = kindOf(info.st_mode);
        ops.close(fd);
        return read;
    }
    read.mode = info.st_mode & 07777;
    // One byte past the cap tells a file that is too big; the buffer starts at the
    // size the file says it has (zeroing the whole cap cost a megabyte per read)
    // and grows only for a file that is still being written to.
    const std::size_t limit = cap + 1;
    const std::size_t told = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    read.text.resize(std::min(limit, std::max<std::size_t>(told + 1, 4096)));
    std::size_t got = 0;
    while (got < limit) {
        if (got == read.text.size()) read.text.resize(std::min(limit, read.text.size() * 2));
        const ssize_t n = ops.read(fd, read.text.data() + got, read.text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            read.kind = Read::Kind::failed;
            read.error = errno;
            read.op = Op::read;
            read.text.clear();
            ops.close(fd);
            return read;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ops.close(fd);
    read.kind = Read::Kind::ok;
    read.tooBig = got > cap;
    read.text.resize(read.tooBig ? cap : got);
    return read;
}

}  // namespace engine
