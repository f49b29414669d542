#include "engine/core/OutputFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// What a file that is not regular is, for messages.
std::string kindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link; an output is never written through one (name the file itself)";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe), not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
    return "not a regular file";
}

// strerror_r comes in two forms: GNU's returns the text (perhaps not in the
// buffer), POSIX's fills the buffer and returns a status.
[[maybe_unused]] const char* textOf(int, const char* buffer) { return buffer; }
[[maybe_unused]] const char* textOf(const char* text, const char*) { return text; }

std::string errorText(int code) {
    char buffer[256] = "";
    return textOf(strerror_r(code, buffer, sizeof buffer), buffer);
}

}  // namespace

std::string OutputFile::refusal(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "";
    if (S_ISREG(st.st_mode)) return "";
    return path.string() + " is " + kindOf(st.st_mode);
}

std::FILE* OutputFile::open(const std::filesystem::path& path, std::string* why) {
    const auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return nullptr;
    };
    // O_NOFOLLOW: a link is refused, not followed. O_NONBLOCK: a FIFO with no
    // reader fails at once (ENXIO) instead of waiting for one. Truncation only
    // reaches a regular file: a FIFO or device ignores it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int code = errno;
        struct stat st {};
        if ((code == ELOOP || code == ENXIO || code == EISDIR || code == ENODEV) && ::lstat(path.c_str(), &st) == 0)
            return fail(path.string() + " is " + kindOf(st.st_mode));
        return fail("cannot write " + path.string() + ": " + errorText(code));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        return fail("cannot write " + path.string() + ": " + errorText(code));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(path.string() + " is " + kindOf(st.st_mode));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        const int code = errno;
        ::close(fd);
        return fail("cannot write " + path.string() + ": " + errorText(code));
    }
    return file;
}

}  // namespace engine
