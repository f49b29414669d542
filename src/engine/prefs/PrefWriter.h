#pragma once

#include "engine/prefs/PrefChanges.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

/// How the preference store's changes reach the record file: a background
/// thread on the desktop; each platform has its own (PrefPlatform::makeWriter).
/// Every write goes through PrefFile::commit, which merges under the lock.
class PrefWriter {
public:
    virtual ~PrefWriter() = default;  // stops (see stop())
    /// Hands over changed records; they join those not yet written (the newer change
    /// of a key, value or removal, wins). An empty hand-over still asks for a write. Returns at once.
    virtual void submit(PrefChanges changes) = 0;
    /// Blocks until what was handed over so far is on disk, or a try made after
    /// this call failed; true when it is on disk. Never waits on a writer that has stopped.
    virtual bool flush() = 0;
    /// Makes one last try at what is pending, then ends.
    virtual void stop() = 0;
    /// What went wrong or was mended since the last call, one line each (a fault is
    /// told once, until a write succeeds again). Meant for the caller's thread to log.
    virtual std::vector<std::string> takeWarnings() = 0;
    virtual bool hasWarnings() const = 0;
};

}  // namespace engine
