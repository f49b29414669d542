#include "engine/prefs/AtomicFile.h"

#include "engine/prefs/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <random>
#include <signal.h>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

using Op = PrefFileOps::Op;
constexpr std::string_view damagedTag = ".damaged-";
constexpr std::string_view temporaryTag = ".tmp-";

std::filesystem::path folderOf(const std::filesystem::path& file) {
    auto folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::optional<AtomicFile::Failure> writeAll(PrefFileOps& ops, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ops.write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return AtomicFile::Failure{Op::write, errno, {}};
        }
        // A write that makes no progress would loop for ever.
        if (n == 0) return AtomicFile::Failure{Op::write, EIO, {}};
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

// A name no other process picks: its pid, and random bits against a pid reused after a crash.
std::filesystem::path temporaryName(const std::filesystem::path& file) {
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    std::uint64_t bits = 0;
    {
        std::lock_guard lock(mutex);
        bits = random();
    }
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%s%ld-%016llx", temporaryTag.data(), static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(bits));
    std::filesystem::path tmp = file;
    tmp += suffix;
    return tmp;
}

// The n of "<file name>.damaged-<n>", or none.
std::optional<unsigned long long> copyNumber(const std::string& fileName, const std::string& name) {
    if (name.size() <= fileName.size() + damagedTag.size() || name.compare(0, fileName.size(), fileName) != 0 ||
        name.compare(fileName.size(), damagedTag.size(), damagedTag) != 0)
        return std::nullopt;
    const std::string_view digits = std::string_view(name).substr(fileName.size() + damagedTag.size());
    unsigned long long n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.front() == '0') return std::nullopt;
    return n;
}

std::vector<std::pair<unsigned long long, std::filesystem::path>> numberedCopies(const std::filesystem::path& file) {
    std::vector<std::pair<unsigned long long, std::filesystem::path>> copies;
    const std::string fileName = file.filename().string();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folderOf(file), ec), end; !ec && it != end; it.increment(ec)) {
        if (const auto n = copyNumber(fileName, it->path().filename().string())) copies.emplace_back(*n, it->path());
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

// Where hard links are not possible (some file systems, the browser's): a copy that
// reads only a regular file and writes only a new name.
std::optional<AtomicFile::Failure> copyTo(PrefFileOps& ops, const std::filesystem::path& from,
                                          const std::filesystem::path& to, bool& missing) {
    const int in = ops.open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (in < 0) {
        missing = errno == ENOENT;
        return missing ? std::nullopt : std::optional(AtomicFile::Failure{Op::open, errno, {}});
    }
    struct stat info {};
    if (ops.fstat(in, &info) != 0) {
        const int error = errno;
        ops.close(in);
        return AtomicFile::Failure{Op::fstat, error, {}};
    }
    if (!S_ISREG(info.st_mode)) {
        ops.close(in);
        return AtomicFile::Failure{Op::open, EINVAL, "not a regular file"};
    }
    const int out = ops.open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, info.st_mode & 0777);
    if (out < 0) {
        const int error = errno;
        ops.close(in);
        return AtomicFile::Failure{Op::open, error, {}};
    }
    std::optional<AtomicFile::Failure> failure;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ops.read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failure = AtomicFile::Failure{Op::read, errno, {}};
            break;
        }
        if (n == 0) break;
        if ((failure = writeAll(ops, out, std::string_view(buffer, static_cast<std::size_t>(n))))) break;
    }
    if (!failure && ops.fsync(out) != 0) failure = AtomicFile::Failure{Op::fsync, errno, {}};
    if (ops.close(out) != 0 && !failure) failure = AtomicFile::Failure{Op::close, errno, {}};
    ops.close(in);
    // A half copy is no copy: it must not take the name of a good one.
    if (failure) ops.unlink(to.c_str());
    return failure;
}

}  // namespace

std::string AtomicFile::Failure::describe() const {
    return std::string(PrefFileOps::name(op)) + ": " + (detail.empty() ? PrefFileOps::errorText(error) : detail);
}

bool AtomicFile::isTemporaryOf(const std::filesystem::path& file, const std::string& name) {
    const std::string prefix = file.filename().string() + std::string(temporaryTag);
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}

int AtomicFile::removeOrphanedTemporaries(PrefFileOps& ops, const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + std::string(temporaryTag);
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folderOf(file), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isTemporaryOf(file, name)) continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        long pid = 0;
        const auto [stop, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (error != std::errc() || stop == rest.data() + rest.size() || *stop != '-' || pid <= 0) continue;
        // ESRCH is the one sure sign that no process has that id; EPERM means one does.
        if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        if (ops.unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

std::optional<AtomicFile::Failure> AtomicFile::replace(PrefFileOps& ops, const std::filesystem::path& file,
                                                       std::string_view bytes, mode_t mode) {
    std::filesystem::path tmp;
    int fd = -1;
    // A name already taken (planted, or another process's) is never opened: pick another.
    for (int tries = 0; fd < 0 && tries < 16; ++tries) {
        tmp = temporaryName(file);
        fd = ops.open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Failure{Op::open, errno, {}};

    std::optional<Failure> failure = writeAll(ops, fd, bytes);
    // Without the sync a power cut after the rename could leave an empty file under the old name.
    if (!failure && ops.fsync(fd) != 0) failure = Failure{Op::fsync, errno, {}};
    if (ops.close(fd) != 0 && !failure) failure = Failure{Op::close, errno, {}};
    if (!failure && ops.rename(tmp.c_str(), file.c_str()) != 0) failure = Failure{Op::rename, errno, {}};
    if (failure) {
        // Only the name this call made: another process's temporary file is its own business.
        ops.unlink(tmp.c_str());
        return failure;
    }
    if (ops.syncFolder(folderOf(file).c_str()) != 0) return Failure{Op::syncFolder, errno, {}};
    return std::nullopt;
}

std::vector<std::filesystem::path> AtomicFile::damagedCopies(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> paths;
    for (auto& [n, path] : numberedCopies(file)) paths.push_back(std::move(path));
    return paths;
}

std::optional<AtomicFile::Failure> AtomicFile::keepAside(PrefFileOps& ops, const std::filesystem::path& file,
                                                         std::filesystem::path* kept) {
    if (kept) kept->clear();
    const auto copies = numberedCopies(file);
    // A copy of these very bytes is there already (a mend that failed and is tried again):
    // another would only push an older, different copy out.
    const RegularFile::Read now = RegularFile::read(ops, file, maxComparedSize);
    if (now.kind == RegularFile::Read::Kind::missing) return std::nullopt;
    if (now.kind == RegularFile::Read::Kind::ok && !now.tooBig) {
        for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
            const RegularFile::Read copy = RegularFile::read(ops, it->second, maxComparedSize);
            if (copy.kind == RegularFile::Read::Kind::ok && !copy.tooBig && copy.text == now.text) {
                if (kept) *kept = it->second;
                return std::nullopt;
            }
        }
    }
    // One above every copy there; a planted copy at the top of the range is no reason to wrap.
    unsigned long long n = copies.empty() ? 1 : copies.back().first + 1;
    if (n == 0) {
        n = 1;
        for (const auto& [used, path] : copies)
            if (used == n) ++n;
    }
    std::optional<Failure> failure;
    std::filesystem::path aside;
    for (int tries = 0;; ++tries, n = n == std::numeric_limits<unsigned long long>::max() ? 1 : n + 1) {
        if (tries == 1000) return Failure{Op::link, EEXIST, {}};
        aside = file;
        aside += std::string(damagedTag) + std::to_string(n);
        // A hard link keeps the file in place and fails rather than overwrite an older copy.
        if (ops.link(file.c_str(), aside.c_str()) == 0) break;
        const int error = errno;
        if (error == EEXIST) continue;
        // The file is gone (moved or deleted meanwhile): there is nothing left to keep.
        if (error == ENOENT) return std::nullopt;
        if (error != EPERM && error != EXDEV && error != ENOTSUP && error != EMLINK && error != ENOSYS)
            return Failure{Op::link, error, {}};
        bool missing = false;
        failure = copyTo(ops, file, aside, missing);
        if (missing) return std::nullopt;
        if (failure && failure->op == Op::open && failure->error == EEXIST) continue;
        if (failure) return failure;
        break;
    }
    if (kept) *kept = aside;
    // The newest copies tell most about what went wrong lately; older ones only fill the folder.
    const auto after = numberedCopies(file);
    for (std::size_t i = 0; i + maxDamagedCopies < after.size(); ++i)
        if (after[i].second != aside) ops.unlink(after[i].second.c_str());
    return std::nullopt;
}

}  // namespace engine
