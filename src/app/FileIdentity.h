#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace huedrop::app {

/// Which file a path names, whether it exists yet or not, so that two options
/// naming one file are caught however they spell it ("r.txt", "./r.txt",
/// "sub/../r.txt", a link, a hard link).
class FileIdentity {
public:
    /// The device and inode of the file the path reaches (links followed, a
    /// dangling one too); for a file still to be made, those of its folder and
    /// its name. None when neither can be found.
    static std::optional<FileIdentity> of(const std::filesystem::path& path);

    bool operator==(const FileIdentity&) const = default;

private:
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    std::string name_;  // empty for a file that exists
};

}  // namespace huedrop::app
