#include "engine/prefs/PrefStore.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PrefFile.h"
#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/PrefPlatform.h"
#include "engine/prefs/PrefWriter.h"
#include "engine/prefs/RegularFile.h"

#include <algorithm>
#include <climits>
#include <set>

namespace engine {
namespace {

constexpr const char* inMemory = "; it is left as it is and the records are kept in memory only";

// A key as a log line can show it: no control bytes, no endless text.
std::string printable(const std::string& key) {
    std::string out;
    for (unsigned char c : key.substr(0, 64)) out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    return key.size() > 64 ? out + "..." : out;
}

// How the repair right after loading a damaged file went, for the load's one warning.
std::string repairOutcome(const PrefFile::Committed& done) {
    if (done.failure) {
        const std::string why = done.failure->describe();
        if (done.step.rfind("keeping", 0) == 0)
            return "; it could not be kept aside (" + why + ") and is not replaced until it can be";
        return "; writing the good records back failed (" + done.step + ": " + why + "); tried again later";
    }
    if (!done.damaged) return "; another process has mended it meanwhile";
    if (done.keptAs.empty()) return "; it was gone before it could be kept";
    return "; the damaged file is kept as " + done.keptAs.string() + " (the " +
           std::to_string(AtomicFile::maxDamagedCopies) + " newest damaged copies are kept)";
}

}  // namespace

struct PrefStore::Impl {
    std::map<std::string, int> values;
    std::uint64_t revision = 0;  // of values
    std::set<std::string> dirty;          // changed since the last hand-over
    std::map<std::string, int> handed;    // tallies (addUp) as loaded or last handed over
    std::set<std::string> unstorable;     // keys the file cannot hold
    std::set<std::string> ownUndeclared;  // undeclared keys this process writes: they take room
    bool warnedUnstorable = false;
    PrefKeyRules rules;
    std::filesystem::path path;
    std::filesystem::path used;      // resolved: written to, or left alone
    bool leftAlone = false;          // opened, but the records live in memory
    bool changedInMemory = false;    // ... and one of them changed since
    std::shared_ptr<PrefFileOps> ops;
    std::shared_ptr<PrefFile> file;
    std::unique_ptr<PrefWriter> writer;
    PrefWritePacing pacing;

    void handOver() {
        if (!writer || dirty.empty()) return;
        PrefChanges changes;
        for (const std::string& key : dirty) {
            const auto it = values.find(key);
            if (it == values.end()) {
                changes.emplace(key, std::nullopt);
                handed.erase(key);
            } else if (rules.ruleFor(key) == PrefKeyRules::Rule::addUp) {
                // Only what was added here since the last hand-over: other games add theirs to the same file.
                const auto before = handed.find(key);
                const std::int64_t added = std::int64_t(it->second) - (before == handed.end() ? 0 : before->second);
                handed[key] = it->second;
                if (added != 0) changes.emplace(key, int(std::clamp<std::int64_t>(added, INT_MIN, INT_MAX)));
            } else {
                changes.emplace(key, it->second);
            }
        }
        dirty.clear();
        writer->submit(std::move(changes));
        pacing.handedOver();
    }

    void logWriterWarnings() {
        if (!writer || !writer->hasWarnings()) return;
        for (const std::string& line : writer->takeWarnings()) Log::warning(line);
    }

    // Whether the file has room for key; warns once about keys that never will.
    bool storable(const std::string& key) {
        if (unstorable.count(key)) return false;
        if (rules.declared(key) || ownUndeclared.count(key)) return true;
        const std::size_t room = PrefFileFormat::maxRecords - std::min(PrefFileFormat::maxRecords, rules.size());
        if (PrefFileFormat::encodeKey(key) && ownUndeclared.size() < room) {
            ownUndeclared.insert(key);
            return true;
        }
        unstorable.insert(key);
        if (!warnedUnstorable) {
            warnedUnstorable = true;
            Log::warning("prefs: the key \"" + printable(key) +
                         "\" cannot be stored in the file (empty, too long or too many keys); it is kept for this "
                         "run only");
        }
        return false;
    }
};

PrefStore::PrefStore() : impl_(std::make_unique<Impl>()) {}

PrefStore::~PrefStore() { close(); }

PrefStore& PrefStore::current() {
    static PrefStore store;
    return store;
}

void PrefStore::setKeyRules(PrefKeyRules rules) { impl_->rules = std::move(rules); }

std::optional<std::string> PrefStore::refusal(const std::filesystem::path& file) {
    return RegularFile::resolve(file).refusal;
}

void PrefStore::open(const std::filesystem::path& file) {
    close();
    Impl& s = *impl_;
    const RegularFile::Resolved resolved = RegularFile::resolve(file);
    s.used = resolved.file;
    if (resolved.refusal) {
        s.leftAlone = true;
        Log::warning("prefs: " + file.string() + " " + *resolved.refusal + inMemory);
        return;
    }
    auto prefFile = std::make_shared<PrefFile>(resolved.file, s.ops, s.rules);
    for (const std::string& warning : PrefPlatform::beforeLoad(*prefFile)) Log::warning(warning);
    PrefFile::Loaded loaded = prefFile->load();
    s.values = std::move(loaded.records);
    for (const auto& [key, value] : s.values)
        if (s.rules.ruleFor(key) == PrefKeyRules::Rule::addUp) s.handed.emplace(key, value);
    ++s.revision;
    if (!loaded.writable()) {
        s.leftAlone = true;
        Log::warning("prefs: " + file.string() + " " + loaded.problem);
        return;
    }
    bool repairPending = false;
    if (loaded.kind == PrefFile::Loaded::Kind::damaged) {
        // Mended now, not at the first write: a run killed early must not leave the damage
        // for the next start to find (and keep aside) once more.
        const PrefFile::Committed done = prefFile->commit({});
        repairPending = done.failure.has_value();
        Log::warning("prefs: " + file.string() + " " + loaded.problem + repairOutcome(done));
    }
    s.path = file;
    s.file = prefFile;
    s.pacing.restart();
    s.writer = PrefPlatform::makeWriter(prefFile);
    if (repairPending) s.writer->submit({});
}

void PrefStore::close() {
    Impl& s = *impl_;
    if (s.writer) {
        s.handOver();
        s.writer->stop();
        s.logWriterWarnings();
        s.writer.reset();
    }
    s.file.reset();
    s.values.clear();
    ++s.revision;
    s.dirty.clear();
    s.handed.clear();
    s.unstorable.clear();
    s.ownUndeclared.clear();
    s.warnedUnstorable = false;
    s.path.clear();
    s.used.clear();
    s.leftAlone = s.changedInMemory = false;
}

const std::filesystem::path& PrefStore::path() const { return impl_->path; }

const std::filesystem::path& PrefStore::file() const { return impl_->used; }

bool PrefStore::changedInMemoryOnly() const { return impl_->changedInMemory; }

int PrefStore::getInt(const std::string& key, int defaultValue) const {
    const auto it = impl_->values.find(key);
    return it == impl_->values.end() ? defaultValue : it->second;
}

bool PrefStore::hasKey(const std::string& key) const { return impl_->values.count(key) > 0; }

std::uint64_t PrefStore::revision() const { return impl_->revision; }

void PrefStore::setInt(const std::string& key, int value) {
    setIntUnlogged(key, value);
    // A new best comes with most scores: its fields are built only for a log that is kept.
    if (EventLog::wants("record")) EventLog::emit("record", {{"key", key}, {"value", value}});
}

void PrefStore::setIntUnlogged(const std::string& key, int value) {
    Impl& s = *impl_;
    s.values[key] = value;
    ++s.revision;
    s.changedInMemory = s.changedInMemory || s.leftAlone;
    // Every write counts, an unchanged value too: another process may have written the key since.
    if (s.storable(key)) s.dirty.insert(key);
}

void PrefStore::remove(const std::string& key) {
    Impl& s = *impl_;
    s.values.erase(key);
    ++s.revision;
    s.changedInMemory = s.changedInMemory || s.leftAlone;
    // Removed on disk even when this process never held it: another game may have written it since.
    if (s.storable(key)) s.dirty.insert(key);
    // A tally counts from nothing after its removal: the removal is committed first, on its
    // own, as one change cannot say "remove, then add" (a reset of a tally is rare).
    if (s.rules.ruleFor(key) == PrefKeyRules::Rule::addUp && s.writer) {
        s.handOver();
        s.writer->flush();
    }
    EventLog::emit("record", {{"key", key}, {"removed", true}});
}

std::map<std::string, int> PrefStore::all() const { return impl_->values; }

void PrefStore::endFrame() {
    if (!impl_->dirty.empty() && impl_->pacing.due()) impl_->handOver();
    impl_->logWriterWarnings();
}

void PrefStore::writeNow() {
    impl_->handOver();
    impl_->logWriterWarnings();
}

void PrefStore::setWritePacing(PrefWritePacing pacing) { impl_->pacing = std::move(pacing); }

bool PrefStore::flush() {
    Impl& s = *impl_;
    if (!s.writer) return false;
    s.handOver();
    const bool onDisk = s.writer->flush();
    s.logWriterWarnings();
    return onDisk;
}

void PrefStore::setFileOps(std::shared_ptr<PrefFileOps> ops) {
    impl_->ops = ops;
    if (impl_->file) impl_->file->setFileOps(std::move(ops));
}

}  // namespace engine
