#include "engine/prefs/PrefStore.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/PrefWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace engine {
namespace {

struct FileRead {
    bool missing = false;
    int error = 0;            // other than a missing file
    bool tooBig = false;      // only the first maxFileSize bytes are in text
    std::string text;
};

// Reads no more than the format's limit, so that a huge file cannot exhaust memory.
FileRead readCapped(const std::filesystem::path& file) {
    FileRead read;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A path through something that is not a folder holds no file either.
        read.missing = errno == ENOENT || errno == ENOTDIR;
        read.error = read.missing ? 0 : errno;
        return read;
    }
    const std::size_t cap = PrefFileFormat::maxFileSize;
    read.text.resize(cap + 1);
    std::size_t got = 0;
    while (got < read.text.size()) {
        const ssize_t n = ::read(fd, read.text.data() + got, read.text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            read.error = errno;
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    read.tooBig = got > cap;
    read.text.resize(read.tooBig ? cap : got);
    return read;
}

// A key as a log line can show it: no control bytes, no endless text.
std::string printable(const std::string& key) {
    std::string out;
    for (unsigned char c : key.substr(0, 64)) out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    return key.size() > 64 ? out + "..." : out;
}

std::string describeDamage(const PrefFileFormat::Result& parsed) {
    if (parsed.damage.empty()) return "damaged";
    const auto& first = parsed.damage.front();
    std::string text = "line " + std::to_string(first.line) + ": " + first.reason;
    if (parsed.damagedLines > 1) text += " (and " + std::to_string(parsed.damagedLines - 1) + " more damaged lines)";
    return text;
}

}  // namespace

struct PrefStore::Impl {
    std::map<std::string, int> values;
    std::set<std::string> memoryOnly;  // keys the file cannot hold
    std::size_t storedKeys = 0;
    bool changed = false;
    bool warnedMemoryOnly = false;
    std::filesystem::path file;
    std::shared_ptr<PrefFileOps> ops;
    std::unique_ptr<PrefWriter> writer;

    std::map<std::string, int> storable() const {
        if (memoryOnly.empty()) return values;
        std::map<std::string, int> out;
        for (const auto& [key, value] : values)
            if (memoryOnly.count(key) == 0) out.emplace(key, value);
        return out;
    }

    void handOver() {
        if (writer && changed) writer->submit(storable());
        changed = false;
    }

    void logWriterWarnings() {
        if (!writer || !writer->hasWarnings()) return;
        for (const std::string& line : writer->takeWarnings()) Log::warning(line);
    }

    void load();
};

void PrefStore::Impl::load() {
    FileRead read = readCapped(file);
    if (read.missing) return;
    bool keepAside = false;
    std::string problem;
    if (read.error != 0) {
        // An unreadable file may still hold the records: it is never replaced before a copy is kept.
        problem = std::string("cannot be read (") + std::strerror(read.error) + "); starting without its records";
        keepAside = true;
    } else {
        PrefFileFormat::Result parsed = PrefFileFormat::parse(read.text);
        values = std::move(parsed.entries);
        storedKeys = values.size();
        if (read.tooBig || parsed.damaged()) {
            problem = read.tooBig ? "is larger than " + std::to_string(PrefFileFormat::maxFileSize) +
                                        " bytes, only the start was read; " + describeDamage(parsed)
                                  : describeDamage(parsed);
            problem += "; kept " + std::to_string(values.size()) + " well-formed records";
            keepAside = true;
            // Writing the good records back soon leaves a clean file, so the next run does not warn again.
            changed = true;
        }
    }
    if (!keepAside) return;
    std::filesystem::path kept;
    const auto failure = AtomicFile::keepAside(ops ? *ops : *PrefFileOps::posix(), file, &kept);
    if (!failure) {
        problem += "; the damaged file is kept as " + kept.string();
        keepAside = false;
    } else {
        problem += "; it could not be kept aside (" + failure->describe() + ") and is not replaced until it can be";
    }
    Log::warning("prefs: " + file.string() + " " + problem);
    writer = std::make_unique<PrefWriter>(file, ops, keepAside);
}

PrefStore::PrefStore() : impl_(std::make_unique<Impl>()) {}

PrefStore::~PrefStore() { close(); }

PrefStore& PrefStore::current() {
    static PrefStore store;
    return store;
}

void PrefStore::open(const std::filesystem::path& file) {
    close();
    impl_->file = file;
    impl_->load();
    if (!impl_->writer) impl_->writer = std::make_unique<PrefWriter>(file, impl_->ops, false);
}

void PrefStore::close() {
    Impl& s = *impl_;
    if (s.writer) {
        s.handOver();
        s.writer->stop();
        s.logWriterWarnings();
        s.writer.reset();
    }
    s.values.clear();
    s.memoryOnly.clear();
    s.storedKeys = 0;
    s.changed = false;
    s.warnedMemoryOnly = false;
    s.file.clear();
}

const std::filesystem::path& PrefStore::path() const { return impl_->file; }

int PrefStore::getInt(const std::string& key, int defaultValue) const {
    const auto it = impl_->values.find(key);
    return it == impl_->values.end() ? defaultValue : it->second;
}

bool PrefStore::hasKey(const std::string& key) const { return impl_->values.count(key) > 0; }

void PrefStore::setInt(const std::string& key, int value) {
    Impl& s = *impl_;
    auto [it, inserted] = s.values.try_emplace(key, value);
    if (inserted) {
        const bool fits = s.storedKeys < PrefFileFormat::maxRecords && PrefFileFormat::encodeKey(key).has_value();
        if (fits) {
            ++s.storedKeys;
            s.changed = true;
        } else {
            s.memoryOnly.insert(key);
            if (!s.warnedMemoryOnly) {
                s.warnedMemoryOnly = true;
                Log::warning("prefs: the key \"" + printable(key) +
                             "\" cannot be stored in the file (empty, too long or too many keys); it is kept for this "
                             "run only");
            }
        }
    } else if (it->second != value) {
        it->second = value;
        if (s.memoryOnly.count(key) == 0) s.changed = true;
    }
    EventLog::emit("record", {{"key", key}, {"value", value}});
}

std::map<std::string, int> PrefStore::all() const { return impl_->values; }

void PrefStore::endFrame() {
    impl_->handOver();
    impl_->logWriterWarnings();
}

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
    if (impl_->writer) impl_->writer->setFileOps(std::move(ops));
}

}  // namespace engine
