/*
 * Connects the engine's event log to a stream and a listener for as long as the object lives. Log
 * lines are emitted as events too, so they come back through the same sink into write. The first
 * failed write stops the output for good, and flush reports it.
 */
#include "app/EventLogWriter.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"

#include <cerrno>
#include <stdexcept>

namespace huedrop::app {

EventLogWriter::EventLogWriter(const std::optional<std::string>& target, Listener listener)
    : listener_(std::move(listener)) {
    if (target) {
        if (*target == "-") {
            name_ = "standard output";
            file_ = stdout;
        } else {
            name_ = *target;
            std::string why;
            file_ = engine::OutputFile::open(*target, &why);
            if (!file_) throw std::runtime_error("--events: " + why);
            ownsFile_ = true;
            // A bot hour logs some 14 MB: in stdio's few kilobytes that is thousands of writes.
            std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
        }
    }
    // Attached only after the target is open: a constructor that throws runs no destructor, and
    // the sink would keep a dangling this.
    engine::EventLog::setSink([this](const nlohmann::json& line) { write(line); });
    engine::Log::setLineObserver([](const std::string& text) { engine::EventLog::emit("log", {{"line", text}}); });
}

EventLogWriter::~EventLogWriter() {
    engine::Log::setLineObserver(nullptr);
    engine::EventLog::setSink(nullptr);
    if (ownsFile_) std::fclose(file_);
    else if (file_) std::fflush(file_);
}

void EventLogWriter::write(const nlohmann::json& line) {
    if (file_ && !failed_) {
        // Invalid UTF-8 in a game text must not end the run: it is written replaced.
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) fail();
    }
    // The listener gets each event even without a target or after a failed write.
    if (listener_) listener_(line);
}

void EventLogWriter::fail() {
    failed_ = true;
    // errno must be read right after the failed call, before another call changes it.
    readerGone_ = !ownsFile_ && errno == EPIPE;
}

bool EventLogWriter::flush(std::string* error) {
    if (!file_) return true;
    if (!failed_ && std::fflush(file_) != 0) fail();
    if (failed_ && error) *error = "the event log could not be written to " + name_;
    return !failed_;
}

}  // namespace huedrop::app
