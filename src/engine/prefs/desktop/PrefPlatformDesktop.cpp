// The desktop's way of keeping records (see PrefPlatform.h).
#include "engine/prefs/PrefPlatform.h"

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

// A desktop writer has its own thread and never needs to keep changes aside.
std::vector<std::string> beforeLoad(PrefFile&) { return {}; }

}  // namespace engine::PrefPlatform
