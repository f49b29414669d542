#pragma once

#include "engine/prefs/PrefFile.h"
#include "engine/prefs/PrefWriter.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {

/// The desktop's writer: a thread that commits the changes handed to it, so
/// that a frame never waits on the disk. After a failure it tries again every
/// half second, or at once when asked. Changes it still has when it stops because
/// another process holds the lock (one stopped with Ctrl-Z) are kept beside the
/// file (PrefJournal) for the next start to fold in.
class ThreadedPrefWriter final : public PrefWriter {
public:
    explicit ThreadedPrefWriter(std::shared_ptr<PrefFile> file);
    ~ThreadedPrefWriter() override;
    ThreadedPrefWriter(const ThreadedPrefWriter&) = delete;
    ThreadedPrefWriter& operator=(const ThreadedPrefWriter&) = delete;

    void submit(PrefChanges changes) override;
    bool flush() override;
    void stop() override;
    std::vector<std::string> takeWarnings() override;
    bool hasWarnings() const override { return hasWarnings_.load(std::memory_order_acquire); }

    static constexpr std::chrono::milliseconds retryDelay{500};

private:
    void run();
    void attempt(std::unique_lock<std::mutex>& lock);
    void keepForNextStart(const PrefChanges& changes);

    const std::shared_ptr<PrefFile> file_;
    std::mutex mutex_;
    std::condition_variable wake_;   // to the thread: work or stop
    std::condition_variable done_;   // from the thread: a try has ended, or the thread has
    std::optional<PrefChanges> pending_;
    std::uint64_t submitted_ = 0;    // generation of the newest changes handed over
    std::uint64_t written_ = 0;      // generation of the newest changes on disk
    std::uint64_t started_ = 0;      // tries begun
    std::uint64_t finished_ = 0;     // tries ended
    bool urgent_ = false;
    bool failing_ = false;
    bool warned_ = false;
    bool stop_ = false;
    bool exited_ = false;            // the thread makes no more tries
    bool lockHeld_ = false;          // the last try failed for the lock another process holds
    std::chrono::steady_clock::time_point retryAt_{};
    std::vector<std::string> warnings_;
    std::atomic<bool> hasWarnings_{false};
    std::mutex joinMutex_;           // one joiner at a time
    std::thread thread_;
};

}  // namespace engine
