#pragma once

#include "engine/prefs/PrefFileOps.h"
#include "engine/prefs/PrefLock.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

/// The desktop's lock: flock on a lock file beside the records, which is made
/// when missing and never removed (removing it would let two writers hold
/// "the" lock on two different files).
class FlockPrefLock final : public PrefLock {
public:
    FlockPrefLock(std::shared_ptr<PrefFileOps> ops, std::filesystem::path lockFile,
                  std::chrono::milliseconds patience = defaultPatience);
    ~FlockPrefLock() override;
    FlockPrefLock(const FlockPrefLock&) = delete;
    FlockPrefLock& operator=(const FlockPrefLock&) = delete;

    /// Opens the lock file (a regular file only, never through a link) and waits up
    /// to the patience for the lock. On a file system without locks it goes on unlocked.
    std::optional<AtomicFile::Failure> acquire() override;

    /// A writer holds the lock for milliseconds; one that holds it longer is stuck.
    static constexpr std::chrono::milliseconds defaultPatience{2000};

private:
    std::string notRegular(mode_t mode) const;
    /// Who holds the lock, as the kernel's table of locks tells: "process 123 (huedrop), which is stopped ...".
    std::string holder() const;

    std::shared_ptr<PrefFileOps> ops_;
    std::filesystem::path lockFile_;
    std::chrono::milliseconds patience_;
    int fd_ = -1;
};

}  // namespace engine
