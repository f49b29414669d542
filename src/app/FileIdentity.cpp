#include "app/FileIdentity.h"

#include <sys/stat.h>

namespace huedrop::app {
namespace {

namespace fs = std::filesystem;

// Deeper than this a chain of links is taken for a loop, as the system does.
constexpr int maximumLinks = 40;

}  // namespace

std::optional<FileIdentity> FileIdentity::of(const fs::path& path) { return resolve(path, maximumLinks); }

std::optional<FileIdentity> FileIdentity::resolve(const fs::path& path, int linksLeft) {
    if (path.empty()) return std::nullopt;
    FileIdentity id;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        id.device_ = std::uint64_t(st.st_dev);
        id.inode_ = std::uint64_t(st.st_ino);
        return id;
    }
    // A link to a file not made yet: whoever writes through it makes its target.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (linksLeft <= 0) return std::nullopt;
        std::error_code ec;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) return std::nullopt;
        return resolve(target.is_absolute() ? target : path.parent_path() / target, linksLeft - 1);
    }
    const fs::path name = path.filename();
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
    id.device_ = std::uint64_t(st.st_dev);
    id.inode_ = std::uint64_t(st.st_ino);
    id.name_ = name.string();
    return id;
}

}  // namespace huedrop::app
