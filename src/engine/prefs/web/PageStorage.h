#pragma once

#include "engine/prefs/PrefFile.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// The web page's record writes: the browser keeps the files in IndexedDB
/// (IDBFS, mounted by records-pre.js at SDL's folder, /libsdl). Nothing can
/// wait there, so changes collect here, and records.js runs a write when asked:
/// under a lock shared by the game's tabs (Web Locks), it pulls IndexedDB into
/// the page's files, commits each file's changes on top of what the other tabs
/// wrote (PrefFile::commit merges), and pushes the result back (files that arrived
/// in IndexedDB after the pull stay). Changes leave this queue only once they are in
/// IndexedDB; a failed pull or push keeps them. A page that is hidden or goes away
/// keeps what is not yet stored aside at once (keepAside), for the next write to fold in.
class PageStorage {
public:
    static PageStorage& current();

    /// A writer for file starts: a replace of it made outside a write (see replaced) is owed to IndexedDB.
    void attach(const std::shared_ptr<PrefFile>& file);
    /// A file was replaced. Outside a write (a damaged file mended as the store opens)
    /// the next pull would undo it: the file's next write does it again, and pushes it.
    void replaced(const std::filesystem::path& file);
    /// A file no store writes was replaced with text: the next write, which starts now,
    /// reads it again after its pull (inside the tabs' lock) and writes text over it only
    /// where keepOver says so; it is stored with that write's push.
    void kept(const std::filesystem::path& file, std::string text, std::function<bool(const std::optional<std::string>&)> keepOver);
    /// For records.js, inside the lock after a pull: writes each kept file that still wins
    /// and gives up the others; pushNeeded when one was written.
    int settleKept();
    /// Queues changes to file (the newer value of a key wins) and asks for a write.
    void submit(const std::shared_ptr<PrefFile>& file, const PrefChanges& changes);
    /// Asks for a write of what is queued (none queued: one anyway, to mend a file).
    void request(const std::shared_ptr<PrefFile>& file);
    /// True when the last commit of file failed (its changes wait for the next try).
    bool failing(const PrefFile& file) const;
    /// The warnings about file since the last call (a fault is told once, until a write works again).
    std::vector<std::string> takeWarnings(const PrefFile& file);
    bool hasWarnings(const PrefFile& file) const;

    /// The page is hidden or going away, and a write started now may never end (it
    /// waits for the lock and a pull first). Each file's changes not yet known to be
    /// stored are kept aside (PrefJournal) in IndexedDB by one write started before this
    /// returns; the next write, in this page or the next one, folds them in.
    void keepAside();

    /// What commitQueued() found, as bits: a file changed (a push is owed), a commit failed.
    static constexpr int pushNeeded = 1;
    static constexpr int commitFailed = 2;
    /// For records.js, inside the lock after a pull: folds in what pages kept aside,
    /// then commits every queued file. A failed commit keeps its changes queued while
    /// the others' are still pushed.
    int commitQueued();
    /// For records.js: the push after commitQueued() ended; on failure the changes queue again.
    void pushed(bool ok);

private:
    struct Job {
        std::shared_ptr<PrefFile> file;
        PrefChanges queued;
        PrefChanges inFlight;  // committed, not yet known to be in IndexedDB
        bool wanted = false;                  // a write is owed even with nothing queued
        bool failing = false;
        bool warned = false;
        std::vector<std::string> warnings;
    };
    Job& job(const std::shared_ptr<PrefFile>& file);
    const Job* find(const PrefFile& file) const;
    void ask();

    struct Kept {
        std::filesystem::path file;
        std::string text;
        std::function<bool(const std::optional<std::string>&)> keepOver;
    };
    std::vector<Kept> kept_, keptInFlight_;  // settled by the write under way, not yet known to be pushed
    std::vector<Job> jobs_;
    std::set<std::filesystem::path> owed_;  // replaced outside a write, before their writer came
    bool writing_ = false;
    std::string tag_;  // names this page's files kept aside
};

}  // namespace engine
