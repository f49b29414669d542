#pragma once

#include "engine/prefs/PrefFileOps.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Replacing a file so that a crash at any moment leaves either the old or
/// the new content, and keeping copies of files that must not be lost.
class AtomicFile {
public:
    struct Failure {
        PrefFileOps::Op op;
        int error = 0;
        std::string describe() const;  // "rename: No space left on device"
    };

    /// Writes bytes to "<file>.tmp" in the same folder, syncs it, renames it over
    /// file and syncs the folder. On failure the temporary file is removed and
    /// file is untouched, except after a failed folder sync (the rename happened).
    static std::optional<Failure> replace(PrefFileOps& ops, const std::filesystem::path& file, std::string_view bytes);

    /// Keeps file's present content as "<file>.damaged-<n>", n the first number
    /// not taken; an older copy is never overwritten. *kept names the copy.
    static std::optional<Failure> keepAside(PrefFileOps& ops, const std::filesystem::path& file,
                                            std::filesystem::path* kept);

    static std::filesystem::path temporaryFor(const std::filesystem::path& file);
};

}  // namespace engine
