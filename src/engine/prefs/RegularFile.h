#pragma once

#include "engine/prefs/PrefFileOps.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Reading a record file that must be a regular file: never through a link
/// planted in its place, never blocking on a FIFO or a device.
class RegularFile {
public:
    struct Resolved {
        std::filesystem::path file;             // where the records are read and replaced
        std::optional<std::string> refusal;     // why file cannot hold records ("is a FIFO")
    };
    /// Follows the symbolic links a user made at path, once, to the file they name
    /// (which may not exist yet), each as the kernel follows it: a relative target
    /// from the real folder of its link. Refuses a FIFO, device, socket, folder or link
    /// loop. The one reading of a path for every check of which file it is.
    static Resolved resolve(const std::filesystem::path& path);

    struct Read {
        enum class Kind { ok, missing, notRegular, failed };
        Kind kind = Kind::missing;
        int error = 0;             // failed: errno of the open, fstat or read
        PrefFileOps::Op op = PrefFileOps::Op::open;
        std::string notRegular;    // notRegular: what it is instead ("a FIFO")
        bool tooBig = false;       // only the first cap bytes are in text
        mode_t mode = 0;           // ok: the file's permission bits
        std::string text;
    };
    /// At most cap + 1 bytes are read, so that a huge file cannot exhaust memory.
    static Read read(PrefFileOps& ops, const std::filesystem::path& file, std::size_t cap);

    /// "a FIFO", "a folder", ... for a file type of st_mode; empty for a regular file.
    static std::string kindOf(mode_t mode);
};

}  // namespace engine
