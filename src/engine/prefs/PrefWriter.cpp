/*
 * Saves complete snapshots of the records on a background thread, so that submit() never waits for
 * the disk. It leaves the newest snapshot in a single slot; run() decides when that is due, and
 * attempt() writes it with the mutex released. Counters of snapshots and tries, guarded by the
 * same mutex, tell flush() whether the snapshot it waits for has been written. A failed snapshot
 * goes back to the slot unless a newer one is there, and is tried again after a delay, at once for
 * a flush, and a last time on stop.
 */
#include "engine/prefs/PrefWriter.h"

#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PrefFileFormat.h"

#include <utility>

namespace engine {

PrefWriter::PrefWriter(std::filesystem::path file, std::shared_ptr<PrefFileOps> ops, bool keepAsideFirst)
    : file_(std::move(file)), ops_(ops ? std::move(ops) : PrefFileOps::posix()), keepAside_(keepAsideFirst) {
    thread_ = std::thread([this] { run(); });
}

PrefWriter::~PrefWriter() { stop(); }

void PrefWriter::submit(std::map<std::string, int> records) {
    {
        std::lock_guard lock(mutex_);
        // The map is the whole set of records, so an unwritten older one is replaced, not merged:
        // two calls before the thread wakes cost one write.
        pending_ = std::move(records);
        ++submitted_;
    }
    wake_.notify_one();
}

bool PrefWriter::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = submitted_;
    if (written_ >= target) return true;
    if (!thread_.joinable()) return false;
    // A try already under way may have begun before the fault went away: wait for a newer one.
    const std::uint64_t mark = started_;
    urgent_ = true;
    wake_.notify_one();
    done_.wait(lock, [&] { return written_ >= target || finished_ > mark; });
    return written_ >= target;
}

void PrefWriter::stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void PrefWriter::setFileOps(std::shared_ptr<PrefFileOps> ops) {
    std::lock_guard lock(mutex_);
    ops_ = ops ? std::move(ops) : PrefFileOps::posix();
}

std::vector<std::string> PrefWriter::takeWarnings() {
    std::lock_guard lock(mutex_);
    hasWarnings_.store(false, std::memory_order_release);
    return std::exchange(warnings_, {});
}

void PrefWriter::run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        const bool due = pending_ && (urgent_ || !failing_ || std::chrono::steady_clock::now() >= retryAt_);
        if (due) {
            attempt(lock);
        } else if (pending_ && failing_) {
            wake_.wait_until(lock, retryAt_);
        } else {
            wake_.wait(lock);
        }
    }
    // Quitting: whatever is pending gets one last try, fault or not.
    if (pending_) attempt(lock);
}

void PrefWriter::attempt(std::unique_lock<std::mutex>& lock) {
    std::map<std::string, int> records = std::move(*pending_);
    pending_.reset();
    // Read under the same lock as the snapshot. If submit() raises submitted_ from 3 to 4 during
    // the write, success marks only 3 as written, and a flush() waiting for 4 goes on waiting.
    const std::uint64_t generation = submitted_;
    const bool keepAside = keepAside_;
    const std::shared_ptr<PrefFileOps> ops = ops_;
    urgent_ = false;
    ++started_;
    lock.unlock();

    std::optional<AtomicFile::Failure> failure;
    std::string step;
    if (keepAside) {
        failure = AtomicFile::keepAside(*ops, file_, nullptr);
        step = "keeping the damaged file aside";
    }
    if (!failure) {
        failure = AtomicFile::replace(*ops, file_, PrefFileFormat::write(records));
        step = "writing";
    }

    lock.lock();
    // A failure in the "writing" step means the damaged file was already put aside, so the retry
    // must not do that again.
    if (keepAside && (!failure || step == "writing")) keepAside_ = false;
    if (!failure) {
        written_ = std::max(written_, generation);
        failing_ = warned_ = false;
    } else {
        failing_ = true;
        retryAt_ = std::chrono::steady_clock::now() + retryDelay;
        // Newer records handed over meanwhile supersede these.
        if (!pending_) pending_ = std::move(records);
        if (!warned_) {
            warned_ = true;
            warnings_.push_back("prefs: " + step + " " + file_.string() + " failed (" + failure->describe() +
                                "); the records stay in memory and are written once that works again");
            hasWarnings_.store(true, std::memory_order_release);
        }
    }
    ++finished_;
    done_.notify_all();
}

}  // namespace engine
