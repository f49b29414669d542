#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <sys/types.h>
#include <string>
#include <vector>

namespace huedrop::e2e {

/// Runs the real `huedrop` binary (HUEDROP_BIN) in a scratch folder of its
/// own and gives back its exit status, its output and its event log.
class BinaryRun {
public:
    struct Result {
        int status = -1;
        std::string out, err;
    };

    BinaryRun();
    ~BinaryRun();

    /// Runs the binary with these arguments (and VAR=value settings placed before it); waits for it.
    Result run(const std::vector<std::string>& args, const std::string& environment = "") const;
    /// Starts the binary with these arguments, waits until ready() holds (at
    /// most 30 s), sends it signal and waits for it. A run ended by a signal it
    /// did not catch has status 1000 + the signal's number.
    Result runAndSignal(const std::vector<std::string>& args, int signal, const std::function<bool()>& ready) const;
    /// Starts the binary with these arguments and returns at once: its process id, or -1.
    /// The signals are as a fresh login shell gives them.
    pid_t start(const std::vector<std::string>& args) const;
    /// Waits for a process start() made; status as runAndSignal's.
    Result wait(pid_t child) const;
    /// The binary the runs start.
    static std::string binary();
    /// A path inside the scratch folder.
    std::filesystem::path path(const std::string& name) const { return dir_ / name; }
    /// Writes a file into the scratch folder and gives its path.
    std::string write(const std::string& name, const std::string& text) const;
    std::string read(const std::string& name) const;
    /// Every line of a JSON Lines file, parsed.
    std::vector<nlohmann::json> events(const std::string& name) const;
    /// The names of the files in the scratch folder.
    std::vector<std::string> files() const;

private:
    std::filesystem::path dir_;
};

/// The events of one kind.
std::vector<nlohmann::json> ofKind(const std::vector<nlohmann::json>& events, const std::string& kind);

}  // namespace huedrop::e2e
