#pragma once

#include "engine/prefs/PrefFileOps.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// The preference store's background writer: a thread that replaces the file
/// with the latest records handed to it, so that the caller never waits on the
/// disk. After a failure it tries again every half second, or at once when asked.
class PrefWriter {
public:
    /// Starts the thread. With keepAsideFirst the present file is kept aside
    /// (AtomicFile::keepAside) before it is first replaced, and never replaced until it is.
    PrefWriter(std::filesystem::path file, std::shared_ptr<PrefFileOps> ops, bool keepAsideFirst);
    /// Stops (see stop()).
    ~PrefWriter();
    PrefWriter(const PrefWriter&) = delete;
    PrefWriter& operator=(const PrefWriter&) = delete;

    /// Hands over the records to write (replacing any not yet written); returns at once.
    void submit(std::map<std::string, int> records);
    /// Blocks until the records handed over so far are on disk, or a try made
    /// after this call failed; true when they are on disk.
    bool flush();
    /// Makes one last try at what is pending, then ends the thread.
    void stop();
    void setFileOps(std::shared_ptr<PrefFileOps> ops);
    /// What went wrong since the last call, one line per fault (a fault is told
    /// once, until a write succeeds again). Meant for the caller's thread to log.
    std::vector<std::string> takeWarnings();
    bool hasWarnings() const { return hasWarnings_.load(std::memory_order_acquire); }

    static constexpr std::chrono::milliseconds retryDelay{500};

private:
    void run();
    void attempt(std::unique_lock<std::mutex>& lock);

    const std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;   // to the thread: work or stop
    std::condition_variable done_;   // from the thread: a try has ended
    std::shared_ptr<PrefFileOps> ops_;
    std::optional<std::map<std::string, int>> pending_;
    std::uint64_t submitted_ = 0;    // generation of the newest records handed over
    std::uint64_t written_ = 0;      // generation of the newest records on disk
    std::uint64_t started_ = 0;      // tries begun
    std::uint64_t finished_ = 0;     // tries ended
    bool keepAside_ = false;
    bool urgent_ = false;
    bool failing_ = false;
    bool warned_ = false;
    bool stop_ = false;
    std::chrono::steady_clock::time_point retryAt_{};
    std::vector<std::string> warnings_;
    std::atomic<bool> hasWarnings_{false};
    std::thread thread_;
};

}  // namespace engine
