#pragma once

#include "engine/prefs/PrefFile.h"
#include "engine/prefs/PrefWriter.h"

#include <memory>

namespace engine {

/// The web's writer: hands the store's changes to PageStorage, which writes
/// them between frames (the page has one thread and nothing may wait on it).
/// flush() and stop() start that write and return at once; what they leave
/// queued is still written after the writer is gone.
class PageStorageWriter final : public PrefWriter {
public:
    explicit PageStorageWriter(std::shared_ptr<PrefFile> file);

    void submit(PrefChanges changes) override;
    /// Starts the write of what was handed over; false only when the last write failed.
    bool flush() override;
    void stop() override;
    std::vector<std::string> takeWarnings() override;
    bool hasWarnings() const override;

private:
    const std::shared_ptr<PrefFile> file_;
};

}  // namespace engine
