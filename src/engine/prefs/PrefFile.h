#pragma once

#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PrefChanges.h"
#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/PrefFileOps.h"
#include "engine/prefs/PrefKeyRules.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// One record file shared by every process that plays on it. Writers never
/// overwrite each other: a commit takes the lock beside the file, reads what
/// is on disk now, applies only this process's changes by the key rules and
/// replaces the file atomically. The file is only ever a regular file: the
/// path given is resolved once when it is a link (RegularFile::resolve) and
/// the resolved file is read without following links and without blocking.
class PrefFile {
public:
    /// file must be resolved already; ops none: the real file system.
    PrefFile(std::filesystem::path file, std::shared_ptr<PrefFileOps> ops, PrefKeyRules rules);

    const std::filesystem::path& file() const { return file_; }
    /// How each key's change merges; writers combine changes not yet committed by them too.
    const PrefKeyRules& rules() const { return rules_; }
    /// "<file>.lock", where writers of file take their turns.
    static std::filesystem::path lockFileOf(const std::filesystem::path& file);

    struct Loaded {
        enum class Kind {
            missing,     // no records yet
            ok,
            damaged,     // records holds the well-formed ones; a commit mends the file
            unreadable,  // the file stays as it is; records live in memory
            notRegular,  // a FIFO, device, socket or folder: never read, moved or replaced
            readOnly,    // records holds what it has; it is never replaced
        };
        Kind kind = Kind::missing;
        std::map<std::string, int> records;
        std::string problem;  // what is wrong, in words, for a warning ("line 3: ...")
        bool writable() const { return kind == Kind::missing || kind == Kind::ok || kind == Kind::damaged; }
    };
    /// Reads the records as they are now. Takes no lock: a replace is atomic, so a
    /// read sees one whole file.
    Loaded load();

    struct Committed {
        std::optional<AtomicFile::Failure> failure;
        std::string step;                // what failed: "locking", "reading", "keeping ... aside", "writing"
        bool replaced = false;
        bool damaged = false;            // the file on disk was damaged; it was kept aside unless failure
        std::filesystem::path keptAs;    // where the file was kept before it was replaced
        std::vector<std::string> notes;  // what a commit found and mended, for warnings (each told once a run)
    };
    /// Under the lock: reads the file as it is now, applies changes by the key rules and
    /// replaces the file atomically; first keeps a damaged file aside, or one whose foreign
    /// keys must make room. Nothing is written when nothing would change. On failure the
    /// file is left as it was. One synchronous call: a platform without threads runs it
    /// inline, inside whatever lock its storage needs.
    Committed commit(const PrefChanges& changes);
    /// commit, with the changes read once the lock is held (none: nothing to commit) and
    /// done() run before it is let go, once the file holds them: for changes kept in a
    /// file that must go with their commit, so that no two writers fold them both.
    Committed commit(const std::function<std::optional<PrefChanges>()>& changesUnderLock,
                     const std::function<void()>& done);

    /// The file operations from now on; none restores the real file system. Any thread.
    void setFileOps(std::shared_ptr<PrefFileOps> ops);

private:
    std::shared_ptr<PrefFileOps> ops();
    PrefFileFormat::Result parse(std::string_view text) const;
    Committed commitLocked(PrefFileOps& fileOps, const PrefChanges& changes);

    const std::filesystem::path file_;
    const PrefKeyRules rules_;
    std::mutex opsMutex_;
    std::shared_ptr<PrefFileOps> ops_;
    std::set<std::string> own_;  // keys this process has written: they keep their room
    bool folderUnsynced_ = false;
    bool toldSetAside_ = false;
    bool swept_ = false;  // orphaned temporary files removed
};

}  // namespace engine
