/*
 * Wraps real file operations and injects faults chosen per operation. Each override goes through
 * enter(), which counts the call, applies any hold and delay, and returns the errno to fail with,
 * or 0 to go on to the real call. The settings live in one Plan per operation, and a single mutex
 * guards them together with the counters, so one thread can change faults while another does file
 * work. One condition variable serves both directions: a held call announces itself to
 * awaitHeld(), and release() or clear() wakes it.
 */
#include "support/engine/FaultyFileOps.h"

#include <cerrno>
#include <thread>

namespace engine {

FaultyFileOps::FaultyFileOps(std::shared_ptr<PrefFileOps> real) : real_(std::move(real)) {}

// The window is kept as absolute call numbers: after 3 calls, nth 2 and count 2 give failFrom 5
// and failUntil 6. An nth below 1 is taken as 1.
void FaultyFileOps::fail(Op op, int nth, int error, int count) {
    std::lock_guard lock(mutex_);
    Plan& plan = plans_.at(static_cast<std::size_t>(op));
    plan.failFrom = plan.calls + (nth < 1 ? 1 : nth);
    // Compares by subtraction because failFrom + count could overflow an int; a count of INT_MAX
    // leaves the window open-ended.
    plan.failUntil = count >= INT_MAX - plan.failFrom ? INT_MAX : plan.failFrom + count - 1;
    plan.error = error;
}

void FaultyFileOps::slow(Op op, std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    plans_.at(static_cast<std::size_t>(op)).delay = delay;
}

void FaultyFileOps::hold(Op op, std::chrono::milliseconds longest) {
    std::lock_guard lock(mutex_);
    plans_.at(static_cast<std::size_t>(op)).held = true;
    holdLongest_ = longest;
    released_ = false;
}

void FaultyFileOps::release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        // The flag is dropped for every operation, since released_ is shared by all of them.
        for (Plan& plan : plans_) plan.held = false;
    }
    changed_.notify_all();
}

bool FaultyFileOps::awaitHeld(std::chrono::milliseconds longest) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, longest, [&] { return heldNow_ > 0; });
}

bool FaultyFileOps::heldTooLong() const {
    std::lock_guard lock(mutex_);
    return heldTooLong_;
}

void FaultyFileOps::limitWrites(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    writeLimit_ = bytes;
}

void FaultyFileOps::clear() {
    std::lock_guard lock(mutex_);
    for (Plan& plan : plans_) {
        // The call count stays, as do failures_ and heldTooLong_, so those still cover the
        // object's whole life.
        plan.failFrom = plan.failUntil = plan.error = 0;
        plan.delay = std::chrono::milliseconds(0);
        plan.held = false;
    }
    writeLimit_ = 0;
    released_ = true;
    changed_.notify_all();
}

int FaultyFileOps::calls(Op op) const {
    std::lock_guard lock(mutex_);
    return plans_.at(static_cast<std::size_t>(op)).calls;
}

int FaultyFileOps::failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

int FaultyFileOps::enter(Op op) {
    std::chrono::milliseconds delay{0};
    int error = 0;
    {
        std::unique_lock lock(mutex_);
        Plan& plan = plans_.at(static_cast<std::size_t>(op));
        const int call = ++plan.calls;
        delay = plan.delay;
        // The outcome is settled before any waiting, so a call held or delayed below keeps its
        // error even if clear() runs meanwhile.
        if (plan.failFrom > 0 && call >= plan.failFrom && call <= plan.failUntil) {
            error = plan.error;
            ++failures_;
        }
        if (plan.held) {
            ++heldNow_;
            changed_.notify_all();
            // Waiting unlocks the mutex, which lets release() and other calls in; the predicate
            // keeps a spurious wakeup from ending the hold.
            if (!changed_.wait_for(lock, holdLongest_, [&] { return released_; })) heldTooLong_ = true;
            --heldNow_;
        }
    }
    // Sleeps with the mutex free, so a slow operation does not stall the others.
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    return error;
}

int FaultyFileOps::open(const char* path, int flags, mode_t mode) {
    if (int e = enter(Op::open)) return errno = e, -1;
    return real_->open(path, flags, mode);
}

ssize_t FaultyFileOps::read(int fd, void* data, std::size_t size) {
    if (int e = enter(Op::read)) return errno = e, -1;
    return real_->read(fd, data, size);
}

ssize_t FaultyFileOps::write(int fd, const void* data, std::size_t size) {
    std::size_t limit = 0;
    {
        std::lock_guard lock(mutex_);
        limit = writeLimit_;
    }
    // The cap comes before the failure check, so the two combine: with a limit of 100, a failing
    // write of 4096 bytes passes on 50.
    if (limit > 0 && size > limit) size = limit;
    if (int e = enter(Op::write)) {
        if (size > 1) real_->write(fd, data, size / 2);
        // Set last, because the real write may change errno itself.
        errno = e;
        return -1;
    }
    return real_->write(fd, data, size);
}

int FaultyFileOps::fsync(int fd) {
    if (int e = enter(Op::fsync)) return errno = e, -1;
    return real_->fsync(fd);
}

int FaultyFileOps::close(int fd) {
    // A failed close still releases the descriptor, as close(2) does on Linux.
    if (int e = enter(Op::close)) {
        real_->close(fd);
        errno = e;
        return -1;
    }
    return real_->close(fd);
}

int FaultyFileOps::rename(const char* from, const char* to) {
    if (int e = enter(Op::rename)) return errno = e, -1;
    return real_->rename(from, to);
}

int FaultyFileOps::syncFolder(const char* folder) {
    if (int e = enter(Op::syncFolder)) return errno = e, -1;
    return real_->syncFolder(folder);
}

int FaultyFileOps::link(const char* from, const char* to) {
    if (int e = enter(Op::link)) return errno = e, -1;
    return real_->link(from, to);
}

int FaultyFileOps::unlink(const char* path) {
    if (int e = enter(Op::unlink)) return errno = e, -1;
    return real_->unlink(path);
}

int FaultyFileOps::fstat(int fd, struct stat* info) {
    if (int e = enter(Op::fstat)) return errno = e, -1;
    return real_->fstat(fd, info);
}

int FaultyFileOps::lock(int fd) {
    if (int e = enter(Op::lock)) return errno = e, -1;
    return real_->lock(fd);
}

}  // namespace engine
