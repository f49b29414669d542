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
        }
    }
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
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fputc('\n', file_) == EOF) fail();
    }
    if (listener_) listener_(line);
}

void EventLogWriter::fail() {
    failed_ = true;
    readerGone_ = !ownsFile_ && errno == EPIPE;
}

bool EventLogWriter::flush(std::string* error) {
    if (!file_) return true;
    if (!failed_ && std::fflush(file_) != 0) fail();
    if (failed_ && error) *error = "the event log could not be written to " + name_;
    return !failed_;
}

}  // namespace huedrop::app
