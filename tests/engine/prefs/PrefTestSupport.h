#pragma once

// Small helpers shared by the preference store tests: a scratch folder, file
// contents, and the warnings a piece of code prints on stderr.

#include "engine/prefs/PrefKeyRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace prefs_test {

/// A fresh folder under the test temp dir, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "huedrop-prefs-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// Rules shaped as a game's: 44 level bests "GGLL" that keep the greater value, and
/// "theme" and "music" that the last writer sets (46 keys).
inline std::string levelId(int group, int level) {
    char id[32];
    std::snprintf(id, sizeof id, "%02d%02d", group, level);
    return id;
}

inline engine::PrefKeyRules gameRules() {
    engine::PrefKeyRules rules;
    for (int g = 0; g < 4; ++g)
        for (int l = 0; l < 11; ++l) rules.set(levelId(g, l), engine::PrefKeyRules::Rule::keepGreater);
    rules.set("theme", engine::PrefKeyRules::Rule::lastWriterWins);
    rules.set("music", engine::PrefKeyRules::Rule::lastWriterWins);
    // A tally; by prefix, so that the declared keys (and the room they keep) stay as they were.
    rules.setPrefix("plays", engine::PrefKeyRules::Rule::addUp);
    return rules;
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// The names in folder, sorted, that match pred.
template <typename Pred>
std::vector<std::string> namesIn(const std::filesystem::path& folder, Pred pred) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (pred(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/// Ends the test program, saying why, unless it is destroyed within the time: a
/// call that would block for ever fails the test instead of hanging the suite.
class Watchdog {
public:
    explicit Watchdog(std::string what, std::chrono::seconds limit = std::chrono::seconds(10))
        : thread_([this, what = std::move(what), limit] {
              std::unique_lock lock(mutex_);
              if (!wake_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "watchdog: %s did not return within %lld s\n", what.c_str(),
                               static_cast<long long>(limit.count()));
                  std::_Exit(1);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

/// Everything written to stderr while it lives (file descriptor 2, so C and C++ streams alike).
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        sink_ = std::tmpfile();
        ::dup2(::fileno(sink_), 2);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    /// Stops capturing and returns what was written.
    std::string text() {
        restore();
        return text_;
    }
    /// Number of lines that are warnings.
    int warnings() {
        std::istringstream in(text());
        int count = 0;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("warning:", 0) == 0) ++count;
        return count;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
        std::rewind(sink_);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, sink_)) > 0;) text_.append(buffer, n);
        std::fclose(sink_);
        // Shown again so that a failing test still tells what was printed.
        std::fwrite(text_.data(), 1, text_.size(), stderr);
    }

    int saved_ = -1;
    std::FILE* sink_ = nullptr;
    std::string text_;
};

}  // namespace prefs_test
