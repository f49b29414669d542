// The desktop's way of keeping records (see PrefPlatform.h).
#include "engine/prefs/PrefPlatform.h"

#include "engine/prefs/PrefJournal.h"

#include "engine/prefs/desktop/FlockPrefLock.h"
#include "engine/prefs/desktop/ThreadedPrefWriter.h"

namespace engine::PrefPlatform {

std::unique_ptr<PrefLock> makeLock(std::shared_ptr<PrefFileOps> ops, const std::filesystem::path& lockFile) {
    return std::make_unique<FlockPrefLock>(std::move(ops), lockFile);
}

std::unique_ptr<PrefWriter> makeWriter(std::shared_ptr<PrefFile> file) {
    return std::make_unique<ThreadedPrefWriter>(std::move(file));
}

// rename and the folder sync already made the file durable.
void afterReplace(const std::filesystem::path&) {}
// The flock was held from the read to the replace: nothing is left to settle.
void afterKeep(const std::filesystem::path&, const std::string&, KeepOver) {}

// Changes a run kept aside when another process held the lock to its end.
std::vector<std::string> beforeLoad(PrefFile& file) { return PrefJournal::fold(file).notes; }

}  // namespace engine::PrefPlatform
