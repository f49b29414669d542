/*
 * Puts something different at one output path for each case, then checks that OutputFile::refusal
 * and OutputFile::open agree on whether it may be written. The fixture supplies a private folder
 * and a bystander file that must survive each case. Cases that need a live descriptor leave it in
 * the fixture, which closes it after the test.
 */
#include "engine/core/OutputFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder. An
        // id can come round again, so leftovers are removed first.
        dir = fs::temp_directory_path() / ("huedrop_output_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "precious.txt") << "keep me";
    }
    void TearDown() override {
        for (int fd : open) ::close(fd);
        fs::remove_all(dir);
    }
    fs::path dir;
    // Descriptors that must outlive the lambda that made them. The name hides the system call
    // inside the class, hence the leading :: on ::open.
    std::vector<int> open;
};

TEST_F(OutputFileTest, OnlyARegularFileOfItsOwnIsWrittenAndNothingWaits) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;  // makes dir/out
        std::string refusal;                         // "" when it is written
    };
    const std::vector<Case> cases = {
        {"new", [](const fs::path&) {}, ""},
        {"regular", [](const fs::path& out) { std::ofstream(out) << "an older and longer text"; }, ""},
        {"link to a file", [this](const fs::path& out) { fs::create_symlink(dir / "precious.txt", out); },
         "is a symbolic link; an output is never written through one (name the file itself)"},
        {"link to no file yet", [this](const fs::path& out) { fs::create_symlink(dir / "made.txt", out); },
         "is a symbolic link; an output is never written through one (name the file itself)"},
        {"FIFO with no reader", [](const fs::path& out) { ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0); },
         "is a FIFO (named pipe), not a regular file"},
        {"FIFO with a reader",
         [this](const fs::path& out) {
             // A failed ASSERT here leaves only the lambda, not the test.
             ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
             // O_NONBLOCK lets the read end open at once with no writer. With a reader present,
             // opening for writing would succeed, so only the file's type can be the ground for
             // refusal.
             open.push_back(::open(out.c_str(), O_RDONLY | O_NONBLOCK));
         },
         "is a FIFO (named pipe), not a regular file"},
        {"device", [](const fs::path& out) { fs::create_symlink("/dev/null", out); },
         "is a symbolic link; an output is never written through one (name the file itself)"},
        {"folder", [](const fs::path& out) { fs::create_directory(out); }, "is a folder"},
        {"socket",
         [this](const fs::path& out) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             open.push_back(fd);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::snprintf(address.sun_path, sizeof address.sun_path, "%s", out.c_str());
             // Binding is what creates the socket file at the path.
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         },
         "is a socket, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = dir / "out";
        // On a symbolic link this removes the link and not its target, so the bystander file is
        // left alone between cases.
        fs::remove_all(out);
        c.make(out);
        const std::string expected = c.refusal.empty() ? "" : out.string() + " " + c.refusal;
        EXPECT_EQ(OutputFile::refusal(out), expected);
        std::string why;
        std::FILE* file = OutputFile::open(out, &why);
        if (c.refusal.empty()) {
            ASSERT_NE(file, nullptr) << why;
            // Shorter than the text in the "regular" case, so the exact match below also proves
            // that the old content was cut off.
            std::fputs("new text", file);
            // Buffered text may reach the file only on close, so a write error can first show
            // here.
            EXPECT_EQ(std::fclose(file), 0);
            EXPECT_EQ(slurp(out), "new text");
        } else {
            EXPECT_EQ(file, nullptr);
            EXPECT_EQ(why, expected);
        }
        EXPECT_EQ(slurp(dir / "precious.txt"), "keep me");
        EXPECT_FALSE(fs::exists(dir / "made.txt")) << "a link's target is never made";
    }
    // A device named itself is no file of its own either.
    EXPECT_EQ(OutputFile::refusal("/dev/null"), "/dev/null is a device, not a regular file");
    std::string why;
    EXPECT_EQ(OutputFile::open("/dev/null", &why), nullptr);
    EXPECT_EQ(why, "/dev/null is a device, not a regular file");
    // The parent folder is missing, so the system's own error is reported. It must replace the
    // message that the previous call left in why.
    EXPECT_EQ(OutputFile::open(dir / "no" / "out", &why), nullptr);
    EXPECT_EQ(why, "cannot write " + (dir / "no" / "out").string() + ": No such file or directory");
}

}  // namespace
}  // namespace engine
