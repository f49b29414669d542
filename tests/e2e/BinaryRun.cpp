/*
 * Starts the game binary as a child process in a scratch folder and collects how it ended. There
 * are two ways in: run() goes through a shell and blocks, while start() forks directly so that a
 * test can act on the process before wait() reaps it; runAndSignal() joins those two. Output is
 * captured in two files named after the folder but lying beside it, which are read back and
 * removed once the child has ended. The remaining helpers put input files into the folder and turn
 * what the binary left there into text, JSON events or names.
 */
#include "e2e/BinaryRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace huedrop::e2e {
namespace {

// Inside single quotes the shell takes every character literally except the quote itself, so that
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An
// empty argument becomes '' and still reaches the binary as an argument.
std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

// CTest names the binary in HUEDROP_BIN; run by hand, the test finds it in its own build tree.
std::string BinaryRun::binary() {
    // An empty HUEDROP_BIN counts as unset.
    if (const char* bin = std::getenv("HUEDROP_BIN"); bin && *bin) return bin;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two levels up from the test program and down again: /b/tests/t leads to
        // /b/src/app/huedrop.
        const auto built = self.parent_path().parent_path() / "src" / "app" / "huedrop";
        if (std::filesystem::exists(built, ec)) return built.string();
    }
    return "huedrop";
}

BinaryRun::BinaryRun() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, the counter the objects
    // within one program.
    dir_ = std::filesystem::temp_directory_path() /
           ("huedrop_e2e_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // A process id can come round again, so a folder left by an earlier run is cleared first.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
}

BinaryRun::~BinaryRun() {
    std::error_code ec;
    // The error_code form ignores a failed removal; an exception leaving a destructor would end
    // the whole test program.
    std::filesystem::remove_all(dir_, ec);
}

BinaryRun::Result BinaryRun::run(const std::vector<std::string>& args, const std::string& environment) const {
    // The environment text goes in unquoted so that the shell interprets it: it can be VAR=value
    // before the binary, or whole commands ending in a semicolon that change the shell first. The
    // cd comes before it, so relative file arguments land in the scratch folder.
    std::string command = "cd " + shellQuote(dir_.string()) + " && " + environment + " " + shellQuote(binary());
    for (const auto& a : args) command += " " + shellQuote(a);
    // Kept outside the scratch folder so that files() does not list them.
    const auto outFile = dir_.parent_path() / (dir_.filename().string() + ".out");
    const auto errFile = dir_.parent_path() / (dir_.filename().string() + ".err");
    command += " >" + shellQuote(outFile.string()) + " 2>" + shellQuote(errFile.string()) + " </dev/null";
    Result r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const auto slurp = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return r;
}

BinaryRun::Result BinaryRun::runAndSignal(const std::vector<std::string>& args, int signal,
                                          const std::function<bool()>& ready) const {
    const pid_t child = start(args);
    if (child < 0) return Result{};
    // 3000 waits of 10 ms make the 30 s. When they run out the signal is sent all the same.
    for (int waited = 0; waited < 3000 && !ready(); ++waited) ::usleep(10000);
    ::kill(child, signal);
    return wait(child);
}

pid_t BinaryRun::start(const std::vector<std::string>& args) const {
    // Strings and vectors are built before the fork, because the child of a program with several
    // threads may call little more than plain system calls until it execs.
    const std::string bin = binary();
    const auto outFile = dir_.parent_path() / (dir_.filename().string() + ".out");
    const auto errFile = dir_.parent_path() / (dir_.filename().string() + ".err");
    std::vector<std::string> argvText = {bin};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into argvText, which must not change from here on; execv needs the closing
    // null.
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // The signals as a fresh login shell would give them, whatever the test runner had.
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(s, SIG_DFL);
        // A blocked signal stays blocked across fork and exec, so the mask is emptied as well as
        // the handlers reset.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit leaves without running the test program's exit handlers or flushing its copied
        // buffers a second time.
        if (in < 0 || out < 0 || err < 0 || ::chdir(dir_.c_str()) != 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(bin.c_str(), argv.data());
        ::_exit(127);
    }
    return child;
}

BinaryRun::Result BinaryRun::wait(pid_t child) const {
    const auto outFile = dir_.parent_path() / (dir_.filename().string() + ".out");
    const auto errFile = dir_.parent_path() / (dir_.filename().string() + ".err");
    Result r;
    int raw = 0;
    // A signal to the test program can interrupt the wait; only that case is tried again.
    while (::waitpid(child, &raw, 0) < 0 && errno == EINTR) {
    }
    // Exit statuses end at 255, so 1000 and up cannot be mistaken for one: SIGTERM, 15, gives
    // 1015.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 1000 + WTERMSIG(raw) : -1;
    const auto slurp = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return r;
}

std::string BinaryRun::write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is handed back.
    std::ofstream(path(name)) << text;
    return path(name).string();
}

std::string BinaryRun::read(const std::string& name) const {
    // A missing file reads as empty text, and events() then gives an empty list.
    std::ifstream in(path(name));
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<nlohmann::json> BinaryRun::events(const std::string& name) const {
    std::vector<nlohmann::json> out;
    // A line that is not JSON, a blank one included, throws out of here and fails the test.
    std::istringstream in(read(name));
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}

std::vector<std::string> BinaryRun::files() const {
    std::vector<std::string> out;
    // Names come in no particular order, and subfolders are listed but not entered.
    for (const auto& e : std::filesystem::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    return out;
}

std::vector<nlohmann::json> ofKind(const std::vector<nlohmann::json>& events, const std::string& kind) {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
        if (e.value("event", "") == kind) out.push_back(e);
    return out;
}

}  // namespace huedrop::e2e
