#include "engine/prefs/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

using Op = PrefFileOps::Op;

std::filesystem::path folderOf(const std::filesystem::path& file) {
    auto folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::optional<AtomicFile::Failure> writeAll(PrefFileOps& ops, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ops.write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return AtomicFile::Failure{Op::write, errno};
        }
        // A write that makes no progress would loop for ever.
        if (n == 0) return AtomicFile::Failure{Op::write, EIO};
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

}  // namespace

std::string AtomicFile::Failure::describe() const {
    return std::string(PrefFileOps::name(op)) + ": " + std::strerror(error);
}

std::filesystem::path AtomicFile::temporaryFor(const std::filesystem::path& file) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    return tmp;
}

std::optional<AtomicFile::Failure> AtomicFile::replace(PrefFileOps& ops, const std::filesystem::path& file,
                                                       std::string_view bytes) {
    const std::filesystem::path tmp = temporaryFor(file);
    const int fd = ops.open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failure{Op::open, errno};

    std::optional<Failure> failure = writeAll(ops, fd, bytes);
    // Without the sync a power cut after the rename could leave an empty file under the old name.
    if (!failure && ops.fsync(fd) != 0) failure = Failure{Op::fsync, errno};
    if (ops.close(fd) != 0 && !failure) failure = Failure{Op::close, errno};
    if (!failure && ops.rename(tmp.c_str(), file.c_str()) != 0) failure = Failure{Op::rename, errno};
    if (failure) {
        ::unlink(tmp.c_str());
        return failure;
    }
    if (ops.syncFolder(folderOf(file).c_str()) != 0) return Failure{Op::syncFolder, errno};
    return std::nullopt;
}

std::optional<AtomicFile::Failure> AtomicFile::keepAside(PrefFileOps& ops, const std::filesystem::path& file,
                                                         std::filesystem::path* kept) {
    constexpr int maxCopies = 1000;
    for (int n = 1; n <= maxCopies; ++n) {
        std::filesystem::path aside = file;
        aside += ".damaged-" + std::to_string(n);
        // A hard link keeps the file in place and fails rather than overwrite an older copy.
        if (ops.link(file.c_str(), aside.c_str()) == 0) {
            if (kept) *kept = aside;
            return std::nullopt;
        }
        const int error = errno;
        if (error == EEXIST) continue;
        if (error != EPERM && error != EXDEV && error != ENOTSUP && error != EMLINK && error != ENOSYS)
            return Failure{Op::link, error};
        // Where hard links are not possible, a copy does the same job.
        std::error_code ec;
        if (std::filesystem::copy_file(file, aside, std::filesystem::copy_options::none, ec)) {
            if (kept) *kept = aside;
            return std::nullopt;
        }
        if (ec == std::errc::file_exists) continue;
        return Failure{Op::link, ec.value()};
    }
    return Failure{Op::link, EEXIST};
}

}  // namespace engine
