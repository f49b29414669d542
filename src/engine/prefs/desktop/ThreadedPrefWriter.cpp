#include "engine/prefs/desktop/ThreadedPrefWriter.h"

#include "engine/prefs/PrefJournal.h"

#include <cstdio>
#include <random>
#include <unistd.h>
#include <utility>

namespace engine {

ThreadedPrefWriter::ThreadedPrefWriter(std::shared_ptr<PrefFile> file) : file_(std::move(file)) {
    thread_ = std::thread([this] { run(); });
}

ThreadedPrefWriter::~ThreadedPrefWriter() { stop(); }

void ThreadedPrefWriter::submit(PrefChanges changes) {
    {
        std::lock_guard lock(mutex_);
        if (!pending_) {
            pending_ = std::move(changes);
        } else {
            file_->rules().combine(*pending_, changes);
        }
        ++submitted_;
    }
    wake_.notify_one();
}

bool ThreadedPrefWriter::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = submitted_;
    if (written_ >= target) return true;
    // Asked under the same lock the thread says it has gone under: no wait on a thread that is gone.
    if (exited_) return false;
    // A try already under way may have begun before the fault went away: wait for a newer one.
    const std::uint64_t mark = started_;
    urgent_ = true;
    wake_.notify_one();
    done_.wait(lock, [&] { return written_ >= target || finished_ > mark || exited_; });
    return written_ >= target;
}

void ThreadedPrefWriter::stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    std::lock_guard join(joinMutex_);
    if (thread_.joinable()) thread_.join();
}

std::vector<std::string> ThreadedPrefWriter::takeWarnings() {
    std::lock_guard lock(mutex_);
    hasWarnings_.store(false, std::memory_order_release);
    return std::exchange(warnings_, {});
}

void ThreadedPrefWriter::run() {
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
    if (pending_ && lockHeld_) keepForNextStart(*pending_);
    exited_ = true;
    done_.notify_all();
}

void ThreadedPrefWriter::attempt(std::unique_lock<std::mutex>& lock) {
    PrefChanges changes = std::move(*pending_);
    pending_.reset();
    const std::uint64_t generation = submitted_;
    urgent_ = false;
    ++started_;
    lock.unlock();

    PrefFile::Committed done = file_->commit(changes);

    lock.lock();
    lockHeld_ = done.failure && done.failure->op == PrefFileOps::Op::lock;
    for (std::string& note : done.notes) warnings_.push_back(std::move(note));
    if (!done.failure) {
        written_ = std::max(written_, generation);
        failing_ = warned_ = false;
    } else {
        failing_ = true;
        retryAt_ = std::chrono::steady_clock::now() + retryDelay;
        // Changes handed over meanwhile are newer than these, key by key. A file that was
        // replaced holds the added amounts already: another try must not add them again.
        PrefChanges left = done.replaced ? file_->rules().withoutAdded(std::move(changes)) : std::move(changes);
        pending_ = pending_ ? file_->rules().combined(std::move(left), *pending_) : std::move(left);
        if (!warned_) {
            warned_ = true;
            warnings_.push_back("prefs: " + done.step + " " + file_->file().string() + " failed (" +
                                done.failure->describe() +
                                "); the records stay in memory and are written once that works again");
        }
    }
    if (!warnings_.empty()) hasWarnings_.store(true, std::memory_order_release);
    ++finished_;
    done_.notify_all();
}

void ThreadedPrefWriter::keepForNextStart(const PrefChanges& changes) {
    // A file of this process's own needs no lock; the next store to open the records
    // folds it in by the key rules, as this commit would have (PrefJournal).
    std::random_device entropy;
    char tag[40];
    std::snprintf(tag, sizeof tag, "%ld-%08x", static_cast<long>(::getpid()), entropy());
    const std::filesystem::path aside = PrefJournal::pathFor(file_->file(), tag);
    const auto failure = AtomicFile::replace(*PrefFileOps::posix(), aside, PrefJournal::text(changes));
    warnings_.push_back(failure ? "prefs: the records not written to " + file_->file().string() +
                                      " could not be kept for the next start either (" + failure->describe() + ")"
                                : "prefs: the records not written to " + file_->file().string() + " are kept in " +
                                      aside.string() + "; the next start takes them in");
    hasWarnings_.store(true, std::memory_order_release);
}

}  // namespace engine
