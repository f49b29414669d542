// The web's way of keeping records (see PrefPlatform.h and PageStorage.h).
#include "engine/prefs/PrefPlatform.h"

#include "engine/prefs/PrefJournal.h"
#include "engine/prefs/web/PageStorage.h"
#include "engine/prefs/web/PageStorageWriter.h"

namespace engine::PrefPlatform {
namespace {

// A page has one thread, and its commits run one at a time inside the lock the
// game's tabs share (records.js): there is nobody left to keep out here.
class PageLock final : public PrefLock {
public:
    std::optional<AtomicFile::Failure> acquire() override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<PrefLock> makeLock(std::shared_ptr<PrefFileOps>, const std::filesystem::path&) {
    return std::make_unique<PageLock>();
}

std::unique_ptr<PrefWriter> makeWriter(std::shared_ptr<PrefFile> file) {
    return std::make_unique<PageStorageWriter>(std::move(file));
}

// The page's files last only once they are pushed to IndexedDB, which records.js
// does after each write it runs.
void afterReplace(const std::filesystem::path& file) { PageStorage::current().replaced(file); }

// A file no store writes (a kept replay), checked against the page's copy of the
// storage, which another tab may have changed since: the next write settles it
// again inside the lock the tabs share, after its pull.
void afterKeep(const std::filesystem::path& file, const std::string& text, KeepOver keepOver) {
    PageStorage::current().kept(file, text, std::move(keepOver));
}

// A page that went away before its write kept its changes aside: they count from the
// start. The fold is local until the write it makes owed (the next pull brings the
// kept files back, and that write folds them again, for good, and removes them).
std::vector<std::string> beforeLoad(PrefFile& file) {
    PrefJournal::Folded folded = PrefJournal::fold(file);
    if (folded.found) PageStorage::current().replaced(file.file());
    return std::move(folded.notes);
}

}  // namespace engine::PrefPlatform
