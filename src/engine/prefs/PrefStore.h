#pragma once

#include "engine/prefs/PrefFileOps.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine {

/// The preference store: signed 32-bit integers under string keys, kept in one
/// file. A write changes memory at once; at the end of the frame changed
/// records go to a background writer, which replaces the file atomically
/// within 100 ms. A damaged file keeps its well-formed entries, is set aside
/// and warned about once; a folder that cannot be written is warned about
/// once and the values stay in memory.
class PrefStore {
public:
    PrefStore();
    ~PrefStore();  // writes whatever is pending
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// The store the game uses.
    static PrefStore& current();

    /// Loads the file (a missing file means no records) and writes there from now on.
    void open(const std::filesystem::path& file);
    /// Writes pending records and detaches from the file; the store is empty afterwards.
    void close();
    const std::filesystem::path& path() const;

    /// The stored value, or defaultValue when the key is absent.
    int getInt(const std::string& key, int defaultValue) const;
    /// The stored value, or 0 when the key is absent.
    int getInt(const std::string& key) const { return getInt(key, 0); }
    bool hasKey(const std::string& key) const;
    /// Creates or replaces the value. A key the file cannot hold (empty, longer than
    /// PrefFileFormat::maxKeyLength once escaped, or beyond maxRecords keys) lives in
    /// memory for this run only, with one warning.
    void setInt(const std::string& key, int value);
    std::map<std::string, int> all() const;

    /// End of a frame: hands the changed records to the background writer.
    void endFrame();
    /// Blocks until everything written so far is on disk (or failed); true when it is on disk.
    /// False when no file is open. Keys that cannot be stored (see setInt) are left out.
    bool flush();

    /// The file operations the writer uses from now on; none restores the real file system.
    /// For fault injection (FaultyFileOps).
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
}  // namespace Prefs

}  // namespace engine
