#pragma once

#include "engine/prefs/PrefFileOps.h"
#include "engine/prefs/PrefLock.h"
#include "engine/prefs/PrefWriter.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PrefFile;

/// What keeping records needs from the platform. One implementation per
/// platform, chosen by CMake (src/engine/CMakeLists.txt): the desktop's is a
/// flock on "<file>.lock", a background writer thread and nothing after a
/// replace; a single-threaded platform writes inline and syncs its storage in
/// afterReplace.
namespace PrefPlatform {

/// The lock that keeps writers of file apart; lockFile lies beside it.
std::unique_ptr<PrefLock> makeLock(std::shared_ptr<PrefFileOps> ops, const std::filesystem::path& lockFile);
/// The writer that brings the store's changes to file.
std::unique_ptr<PrefWriter> makeWriter(std::shared_ptr<PrefFile> file);
/// Runs after each successful replace of file, on the thread that replaced it.
void afterReplace(const std::filesystem::path& file);
/// Whether text, kept as a file beside the records, should still replace what the
/// file holds (none: there is no file) once it is read afresh under the shared lock.
using KeepOver = std::function<bool(const std::optional<std::string>& stored)>;
/// Runs after a file beside the records (no store's) was replaced with text, under the
/// lock makeLock gives: where that lock cannot wait (the web's tabs take turns only in
/// the storage's own write), the next write reads the file again inside its turn and
/// writes text over it only where keepOver says so; a failure is warned of.
void afterKeep(const std::filesystem::path& file, const std::string& text, KeepOver keepOver);
/// Runs as a store opens file, before its first read; the warnings it has for the log.
/// Where changes can be kept aside (PrefJournal), they are folded in here, so the store
/// starts with them.
std::vector<std::string> beforeLoad(PrefFile& file);

}  // namespace PrefPlatform
}  // namespace engine
