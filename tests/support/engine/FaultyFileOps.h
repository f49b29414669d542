#pragma once

#include "engine/prefs/PrefFileOps.h"

#include <array>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>

namespace engine {

/// File operations that pass through to real ones but fail the calls a test
/// chooses, to show what the store does on a full disk (ENOSPC), a read-only
/// folder (EROFS), an unreadable file (EACCES on read, as root sees it too),
/// a failing device (EIO) or a slow one. Safe to use from any thread.
class FaultyFileOps final : public PrefFileOps {
public:
    explicit FaultyFileOps(std::shared_ptr<PrefFileOps> real = PrefFileOps::posix());

    /// Counting from now, the nth call of op (1 = the next one) fails with error,
    /// and so do the count - 1 calls after it (INT_MAX: until clear()). A failing
    /// write first writes half of its bytes, as a disk that fills up does.
    void fail(Op op, int nth, int error, int count = 1);
    /// Every call of op waits this long first, as a slow disk would.
    void slow(Op op, std::chrono::milliseconds delay);
    /// Every call of op waits until release(), as a disk that hangs would; one
    /// that waited `longest` goes on anyway and is noted (heldTooLong()).
    void hold(Op op, std::chrono::milliseconds longest);
    /// Lets held calls, and the ones after, go on.
    void release();
    /// Waits until a call is held (at most `longest`); true if one is.
    bool awaitHeld(std::chrono::milliseconds longest);
    /// True once a held call went on because `longest` passed, not release().
    bool heldTooLong() const;
    /// Each write call writes at most this many bytes (0: no limit).
    void limitWrites(std::size_t bytes);
    /// Removes every fault and delay.
    void clear();
    /// Calls of op so far, failed ones included.
    int calls(Op op) const;
    /// Calls that were made to fail so far.
    int failures() const;

    int open(const char* path, int flags, mode_t mode) override;
    ssize_t read(int fd, void* data, std::size_t size) override;
    ssize_t write(int fd, const void* data, std::size_t size) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const char* from, const char* to) override;
    int syncFolder(const char* folder) override;
    int link(const char* from, const char* to) override;
    int unlink(const char* path) override;
    int fstat(int fd, struct stat* info) override;
    int lock(int fd) override;

private:
    struct Plan {
        int calls = 0;
        int failFrom = 0;   // call number; 0: never
        int failUntil = 0;  // last failing call number
        int error = 0;
        std::chrono::milliseconds delay{0};
        bool held = false;
    };
    /// Counts the call, waits its delay; returns the errno to fail it with, or 0.
    int enter(Op op);

    std::shared_ptr<PrefFileOps> real_;
    mutable std::mutex mutex_;
    std::array<Plan, opCount> plans_{};
    std::size_t writeLimit_ = 0;
    int failures_ = 0;
    std::condition_variable changed_;
    std::chrono::milliseconds holdLongest_{0};
    bool released_ = false;
    int heldNow_ = 0;
    bool heldTooLong_ = false;
};

}  // namespace engine
