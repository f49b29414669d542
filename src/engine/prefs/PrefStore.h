#pragma once

#include "engine/prefs/PrefFileOps.h"
#include "engine/prefs/PrefKeyRules.h"
#include "engine/prefs/PrefWritePacing.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// The preference store: signed 32-bit integers under string keys, kept in one
/// file. A write changes memory at once. The changed records go to the
/// platform's writer, which has them on disk within 100 ms, at the end of the
/// frame when nothing went in the last interval (PrefWritePacing, two seconds
/// of real time), else gathered with the others at the end of the interval;
/// writeNow(), flush() and close() hand everything over at once. A kill loses
/// at most the changes of the last interval.
///
/// Several processes may play on one file and nothing is lost: each write takes
/// the lock "<file>.lock" beside the file, reads the file as it is now, applies
/// only the keys this process changed since its last successful write, each by
/// its rule (setKeyRules: a best score keeps the greater value, a tally gets what
/// this process added since it last handed the key over, other keys take the last
/// writer's), and replaces the file atomically through a temporary file
/// of its own, "<file>.tmp-<pid>-<random>", made only while it holds the lock. A
/// process removes its own temporary files, and under the lock those of a process
/// that is gone (killed while it wrote), never one of a process that runs. A
/// running store does not take in other processes' values; the next open does.
///
/// Only a regular file is ever read or replaced. A symbolic link the user made
/// at the path is followed once, at open: the file it names is the one read and
/// replaced, with its lock, temporary and damaged copies in that file's folder,
/// so the link keeps working. A FIFO, device, socket or folder, a file that
/// cannot be read and a read-only file are left as they are, with one warning,
/// and the records are kept in memory only.
///
/// A damaged file keeps its well-formed entries and is mended at once: it is
/// kept as "<file>.damaged-<n>" (the five newest such copies are kept) and its
/// good records are written back before open returns. Keys the game does not
/// declare give way when the file is full, so the declared keys always fit;
/// those left out stay in the damaged copy, with one warning.
class PrefStore {
public:
    PrefStore();
    ~PrefStore();  // writes whatever is pending
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// The store the game uses.
    static PrefStore& current();

    /// The game's own keys and how a change of each merges with other processes'
    /// writes. Takes effect at the next open(); kept across close().
    void setKeyRules(PrefKeyRules rules);

    /// Loads the file (a missing file means no records) and writes there from now on;
    /// see the class comment for files that are refused and files that are mended.
    void open(const std::filesystem::path& file);
    /// Writes pending records and detaches from the file; the store is empty afterwards.
    void close();
    /// The file as given to open() while records are written to it; empty when closed
    /// or when the records are kept in memory only.
    const std::filesystem::path& path() const;
    /// The file the records go to, links followed, or the one open() had to leave
    /// alone (they are kept in memory then); empty when none was opened.
    const std::filesystem::path& file() const;
    /// A record changed since open() while the file was left alone: it is in memory only.
    bool changedInMemoryOnly() const;
    /// Why file can never hold records (what it is instead of a regular file, or a link
    /// loop); none when it can, whether or not it exists yet.
    static std::optional<std::string> refusal(const std::filesystem::path& file);

    /// The stored value, or defaultValue when the key is absent.
    int getInt(const std::string& key, int defaultValue) const;
    /// The stored value, or 0 when the key is absent.
    int getInt(const std::string& key) const { return getInt(key, 0); }
    bool hasKey(const std::string& key) const;
    /// Grows with every change of the records held (a write, a removal, an open, a close):
    /// while it stays the same, every read gives what it gave before.
    std::uint64_t revision() const;
    /// Creates or replaces the value. A key the file cannot hold (empty, longer than
    /// PrefFileFormat::maxKeyLength once escaped, or an undeclared key beyond the room
    /// the declared ones leave) lives in memory for this run only, with one warning.
    void setInt(const std::string& key, int value);
    /// setInt without an event line: for running tallies that are no part of what a play does.
    void setIntUnlogged(const std::string& key, int value);
    /// Takes the key out, so that reads give their default again. The file loses it
    /// too, whatever its merge rule: a best that other processes' writes could never
    /// lower is cleared this way. A later write by any process brings it back.
    void remove(const std::string& key);
    std::map<std::string, int> all() const;

    /// End of a frame: hands the changed records to the writer when the pacing says they are due.
    void endFrame();
    /// Hands every changed record to the writer now, whatever the pacing; returns at once.
    /// For the moments play stops: a pause, a lost focus, the end of a play, another scene.
    void writeNow();
    /// Blocks until everything written so far is on disk (or failed); true when it is on disk.
    /// False when no file is open. Keys that cannot be stored (see setInt) are left out.
    bool flush();
    /// How changes are paced from now on (the clock of real time and the interval); an open
    /// file starts with no wait.
    void setWritePacing(PrefWritePacing pacing);

    /// The file operations the store uses from the next open() on (and the open file's
    /// writer at once); none restores the real file system. For fault injection (the tests' FaultyFileOps).
    void setFileOps(std::shared_ptr<PrefFileOps> ops);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

/// The preference store, as game code reads and writes it.
namespace Prefs {
inline int getInt(const std::string& key, int defaultValue) { return PrefStore::current().getInt(key, defaultValue); }
inline int getInt(const std::string& key) { return PrefStore::current().getInt(key); }
inline void setInt(const std::string& key, int value) { PrefStore::current().setInt(key, value); }
inline void setIntUnlogged(const std::string& key, int value) { PrefStore::current().setIntUnlogged(key, value); }
inline void deleteKey(const std::string& key) { PrefStore::current().remove(key); }
/// Writes what is pending now rather than at the end of the interval (see PrefStore::writeNow).
inline void writeNow() { PrefStore::current().writeNow(); }
}  // namespace Prefs

}  // namespace engine
