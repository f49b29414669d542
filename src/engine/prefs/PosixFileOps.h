#pragma once

#include "engine/prefs/PrefFileOps.h"

namespace engine {

/// The real file system, through the POSIX calls of the same names.
class PosixFileOps final : public PrefFileOps {
public:
    int open(const char* path, int flags, mode_t mode) override;
    ssize_t read(int fd, void* data, std::size_t size) override;
    ssize_t write(int fd, const void* data, std::size_t size) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const char* from, const char* to) override;
    /// Opens the folder and syncs it; file systems that cannot sync a folder count as done.
    int syncFolder(const char* folder) override;
    int link(const char* from, const char* to) override;
    int unlink(const char* path) override;
    int fstat(int fd, struct stat* info) override;
    int lock(int fd) override;
};

}  // namespace engine
