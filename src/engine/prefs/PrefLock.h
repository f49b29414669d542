#pragma once

#include "engine/prefs/AtomicFile.h"

#include <optional>

namespace engine {

/// The lock that keeps record writers of one file apart while each reads,
/// merges and replaces it. Each platform has its own (PrefPlatform::makeLock).
class PrefLock {
public:
    virtual ~PrefLock() = default;  // releases the lock when held
    /// Waits a bounded time for the lock; a failure when it cannot be had.
    virtual std::optional<AtomicFile::Failure> acquire() = 0;
};

}  // namespace engine
