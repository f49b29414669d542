#include "engine/prefs/web/PageStorage.h"

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PosixFileOps.h"
#include "engine/prefs/PrefJournal.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <utility>

extern "C" {
// From records.js: a write, now or after the one under way.
void huedrop_records_request();
// From records.js: stores a file's text in IndexedDB by a write started at once.
void huedrop_records_keep_aside(const char* path, const char* text);
}

namespace engine {

PageStorage& PageStorage::current() {
    static PageStorage storage;
    return storage;
}

PageStorage::Job& PageStorage::job(const std::shared_ptr<PrefFile>& file) {
    for (Job& j : jobs_)
        if (j.file == file) return j;
    jobs_.push_back(Job{file, {}, {}, false, false, false, {}});
    return jobs_.back();
}

const PageStorage::Job* PageStorage::find(const PrefFile& file) const {
    for (const Job& j : jobs_)
        if (j.file.get() == &file) return &j;
    return nullptr;
}

void PageStorage::ask() { huedrop_records_request(); }

void PageStorage::attach(const std::shared_ptr<PrefFile>& file) {
    if (owed_.erase(file->file()) == 0) return;
    job(file).wanted = true;
    ask();
}

void PageStorage::replaced(const std::filesystem::path& file) {
    if (!writing_) owed_.insert(file);
}

void PageStorage::kept(const std::filesystem::path& file, std::string text,
                       std::function<bool(const std::optional<std::string>&)> keepOver) {
    // A later keep of the same file replaces an earlier one not yet settled.
    std::erase_if(kept_, [&](const Kept& k) { return k.file == file; });
    kept_.push_back({file, std::move(text), std::move(keepOver)});
    ask();
}

int PageStorage::settleKept() {
    bool written = false;
    std::vector<Kept> retry;
    for (Kept& k : kept_) {
        std::optional<std::string> stored;
        std::error_code ec;
        if (std::filesystem::is_regular_file(k.file, ec)) {
            std::ifstream in(k.file, std::ios::binary);
            stored.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // What the pull brought is this very text (pushed before), or better: nothing to write.
        if (stored == k.text || !k.keepOver(stored)) continue;
        std::filesystem::create_directories(k.file.parent_path(), ec);
        PosixFileOps ops;
        if (const auto failed = AtomicFile::replace(ops, k.file, k.text)) {
            Log::warning(k.file.string() + " could not be kept (" + failed->describe() + "); it is tried again with the next write");
            retry.push_back(std::move(k));
            continue;
        }
        written = true;
        keptInFlight_.push_back(std::move(k));
    }
    kept_ = std::move(retry);
    return (written ? pushNeeded : 0) | (kept_.empty() ? 0 : commitFailed);
}

void PageStorage::submit(const std::shared_ptr<PrefFile>& file, const PrefChanges& changes) {
    Job& j = job(file);
    file->rules().combine(j.queued, changes);
    j.wanted = true;
    ask();
}

void PageStorage::request(const std::shared_ptr<PrefFile>& file) {
    Job& j = job(file);
    if (!j.queued.empty() || !j.inFlight.empty()) j.wanted = true;
    ask();
}

bool PageStorage::failing(const PrefFile& file) const {
    const Job* j = find(file);
    return j && j->failing;
}

std::vector<std::string> PageStorage::takeWarnings(const PrefFile& file) {
    for (Job& j : jobs_)
        if (j.file.get() == &file) return std::exchange(j.warnings, {});
    return {};
}

bool PageStorage::hasWarnings(const PrefFile& file) const {
    const Job* j = find(file);
    return j && !j->warnings.empty();
}

void PageStorage::keepAside() {
    if (tag_.empty()) {
        // Unique among the pages that share the storage; not the game's random numbers.
        std::random_device entropy;
        char text[17];
        std::snprintf(text, sizeof text, "%08x%08x", entropy(), entropy());
        tag_ = text;
    }
    for (const Job& j : jobs_) {
        // What is committed but not yet stored, and what is newer still.
        const PrefChanges pending = j.file->rules().combined(j.inFlight, j.queued);
        if (pending.empty()) continue;
        const std::filesystem::path aside = PrefJournal::pathFor(j.file->file(), tag_);
        huedrop_records_keep_aside(aside.c_str(), PrefJournal::text(pending).c_str());
    }
}

int PageStorage::commitQueued() {
    bool pushOwed = false, failed = false;
    writing_ = true;
    for (Job& j : jobs_) {
        // The pull mirrors IndexedDB: a folder that never reached it is gone again.
        std::error_code ignored;
        std::filesystem::create_directories(j.file->file().parent_path(), ignored);
        // What pages (this one too) kept aside goes first: this page's queued changes are newer.
        PrefJournal::Folded folded = PrefJournal::fold(*j.file);
        for (std::string& note : folded.notes) j.warnings.push_back(std::move(note));
        pushOwed = pushOwed || folded.found;
        failed = failed || folded.failed;
        if (!j.wanted && j.queued.empty()) continue;
        PrefChanges changes = std::move(j.queued);
        j.queued.clear();
        j.wanted = false;
        PrefFile::Committed done = j.file->commit(changes);
        for (std::string& note : done.notes) j.warnings.push_back(std::move(note));
        if (done.failure) {
            // Changes queued since are newer, key by key; a file replaced holds the added amounts already.
            if (done.replaced) changes = j.file->rules().withoutAdded(std::move(changes));
            j.queued = j.file->rules().combined(std::move(changes), j.queued);
            j.failing = true;
            if (!j.warned) {
                j.warned = true;
                j.warnings.push_back("prefs: " + done.step + " " + j.file->file().string() + " failed (" +
                                     done.failure->describe() +
                                     "); the records stay in memory and are written once that works again");
            }
            failed = true;
            continue;
        }
        j.failing = j.warned = false;
        j.file->rules().combine(j.inFlight, changes);
        pushOwed = pushOwed || done.replaced;
    }
    writing_ = false;
    return (pushOwed ? pushNeeded : 0) | (failed ? commitFailed : 0);
}

void PageStorage::pushed(bool ok) {
    // Not stored: settled again by the next write, behind anything kept since (which is newer).
    if (!ok)
        for (Kept& k : keptInFlight_)
            if (std::none_of(kept_.begin(), kept_.end(), [&](const Kept& newer) { return newer.file == k.file; }))
                kept_.push_back(std::move(k));
    keptInFlight_.clear();
    for (Job& j : jobs_) {
        // The next write pulls what IndexedDB holds, without this push: its amounts are added again.
        if (!ok) j.queued = j.file->rules().combined(std::move(j.inFlight), j.queued);
        j.inFlight.clear();
    }
    // Files no store writes to any more, with nothing left to write, are done with.
    jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(),
                               [](const Job& j) { return j.file.use_count() == 1 && j.queued.empty() && !j.wanted; }),
                jobs_.end());
}

}  // namespace engine

// Called by records.js.
extern "C" {
EMSCRIPTEN_KEEPALIVE int huedrop_records_commit() { return engine::PageStorage::current().commitQueued(); }
EMSCRIPTEN_KEEPALIVE int huedrop_records_settle_kept() { return engine::PageStorage::current().settleKept(); }
EMSCRIPTEN_KEEPALIVE void huedrop_records_pushed(int ok) { engine::PageStorage::current().pushed(ok != 0); }
}
