/*
 * Turns a path into a device and inode pair, adding the file's name when only its folder can be
 * found, so that two spellings of one file compare equal.
 */
#include "app/FileIdentity.h"

#include "engine/prefs/RegularFile.h"

#include <sys/stat.h>

namespace huedrop::app {
namespace {

namespace fs = std::filesystem;

}  // namespace

std::optional<FileIdentity> FileIdentity::of(const fs::path& given) {
    if (given.empty()) return std::nullopt;
    // Links read as the record store reads them, which is as the kernel does.
    const fs::path path = engine::RegularFile::resolve(given).file;
    FileIdentity id;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        id.device_ = std::uint64_t(st.st_dev);
        id.inode_ = std::uint64_t(st.st_ino);
        return id;
    }
    const fs::path name = path.filename();
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    // A bare "new.txt" has no parent part; "." stands in, and the identity becomes the working
    // folder's inode plus the name.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
    id.device_ = std::uint64_t(st.st_dev);
    id.inode_ = std::uint64_t(st.st_ino);
    id.name_ = name.string();
    return id;
}

}  // namespace huedrop::app
