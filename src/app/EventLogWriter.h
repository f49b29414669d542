#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace huedrop::app {

/// Takes the engine's event log for the length of a run: writes it as JSON
/// Lines to a file or standard output ("-"), turns the game's log lines into
/// "log" events, and shows every event to an optional listener.
class EventLogWriter {
public:
    using Listener = std::function<void(const nlohmann::json& line)>;

    /// Opens the target (none: nothing is written) and attaches to the engine.
    /// Throws std::runtime_error naming the file when it cannot be opened.
    EventLogWriter(const std::optional<std::string>& target, Listener listener);
    /// Detaches from the engine and closes the file.
    ~EventLogWriter();
    EventLogWriter(const EventLogWriter&) = delete;
    EventLogWriter& operator=(const EventLogWriter&) = delete;

    /// Puts everything written so far on its way to the file; false with a message if writing failed.
    bool flush(std::string* error);
    /// Standard output is a pipe whose reader has gone (`--events - | head`): what
    /// it wanted was written, and nothing more can be.
    bool readerGone() const { return readerGone_; }

private:
    void write(const nlohmann::json& line);
    void fail();

    std::string name_;
    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    bool failed_ = false;
    bool readerGone_ = false;
    Listener listener_;
};

}  // namespace huedrop::app
