#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace engine {

/// The file operations the preference store reads and writes with, so that
/// tests can put a full disk, a read-only folder, an unreadable file or a
/// failing device under it. Each call behaves as its POSIX namesake: -1 with
/// errno set on failure.
class PrefFileOps {
public:
    enum class Op { open, read, write, fsync, close, rename, syncFolder, link, unlink, fstat, lock };
    static constexpr int opCount = 11;

    virtual ~PrefFileOps() = default;
    virtual int open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t read(int fd, void* data, std::size_t size) = 0;
    virtual ssize_t write(int fd, const void* data, std::size_t size) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    /// Makes the folder's entries (a rename into it) durable.
    virtual int syncFolder(const char* folder) = 0;
    virtual int link(const char* from, const char* to) = 0;
    virtual int unlink(const char* path) = 0;
    virtual int fstat(int fd, struct stat* info) = 0;
    /// Takes an exclusive advisory lock on the open file without waiting (flock LOCK_EX | LOCK_NB).
    virtual int lock(int fd) = 0;

    /// The real file system.
    static std::shared_ptr<PrefFileOps> posix();
    static const char* name(Op op);
    /// The text of an errno value; safe on any thread (unlike strerror).
    static std::string errorText(int error);
};

}  // namespace engine
