#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

/// Files the user names for output (event log, dump, screenshot). They are
/// written only as regular files of their own: never through a symbolic link
/// (one planted there would send the bytes elsewhere), never into a FIFO,
/// device or socket, and opening one never waits for a reader.
class OutputFile {
public:
    /// Why path cannot be written as an output as things stand, in words; ""
    /// when it can (a regular file, or no file yet).
    static std::string refusal(const std::filesystem::path& path);
    /// Opens path for writing from its start (made when absent, 0666 less the
    /// umask) after the same checks, made on the opened file itself so that
    /// nothing swapped in since slips through; nullptr with why in words on failure.
    static std::FILE* open(const std::filesystem::path& path, std::string* why);
};

}  // namespace engine
