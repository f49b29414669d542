#pragma once

#include "engine/prefs/PrefFileOps.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Replacing a file so that a crash at any moment leaves either the old or
/// the new content, and keeping copies of files that must not be lost.
class AtomicFile {
public:
    struct Failure {
        PrefFileOps::Op op;
        int error = 0;
        std::string detail;            // said instead of the errno text when set
        std::string describe() const;  // "rename: No space left on device"
    };

    /// Writes bytes to a new "<file>.tmp-<pid>-<random>" beside file, made with
    /// O_CREAT | O_EXCL | O_NOFOLLOW so that nothing planted there is written
    /// through; syncs it, renames it over file and syncs the folder. On failure
    /// only that temporary file is removed and file is untouched, except after a
    /// failed folder sync (the rename happened).
    static std::optional<Failure> replace(PrefFileOps& ops, const std::filesystem::path& file, std::string_view bytes,
                                          mode_t mode = 0644);

    /// Most ".damaged-<n>" copies kept of one file; keepAside removes older ones.
    static constexpr int maxDamagedCopies = 5;
    /// Files up to this size are compared with the copies there before another is made.
    static constexpr std::size_t maxComparedSize = std::size_t{8} << 20;
    /// Keeps file's present content as "<file>.damaged-<n>", n one above every copy
    /// there (never wrapping), so that an older copy is never overwritten; then removes
    /// all but the maxDamagedCopies newest. A copy of the same bytes already there is
    /// kept instead of a new one. A file that is gone leaves nothing to keep: success,
    /// with *kept empty. *kept names the copy.
    static std::optional<Failure> keepAside(PrefFileOps& ops, const std::filesystem::path& file,
                                            std::filesystem::path* kept);

    /// The damaged copies of file there are now, oldest first.
    static std::vector<std::filesystem::path> damagedCopies(const std::filesystem::path& file);
    /// True when name is one of file's temporary files, made by any process.
    static bool isTemporaryOf(const std::filesystem::path& file, const std::string& name);
    /// Removes file's temporary files whose process is gone (killed while it wrote);
    /// never one of a process that still runs. Call it only holding the file's lock, under
    /// which no writer has a temporary file. Gives the number removed.
    static int removeOrphanedTemporaries(PrefFileOps& ops, const std::filesystem::path& file);
};

}  // namespace engine
