#pragma once

#include <cstddef>
#include <memory>
#include <sys/types.h>

namespace engine {

/// The file operations the preference store writes with, so that tests can put
/// a full disk, a read-only folder or a failing device under it. Each call
/// behaves as its POSIX namesake: -1 with errno set on failure.
class PrefFileOps {
public:
    enum class Op { open, write, fsync, close, rename, syncFolder, link };
    static constexpr int opCount = 7;

    virtual ~PrefFileOps() = default;
    virtual int open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t write(int fd, const void* data, std::size_t size) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    /// Makes the folder's entries (a rename into it) durable.
    virtual int syncFolder(const char* folder) = 0;
    virtual int link(const char* from, const char* to) = 0;

    /// The real file system.
    static std::shared_ptr<PrefFileOps> posix();
    static const char* name(Op op);
};

}  // namespace engine
