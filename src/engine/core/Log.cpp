/*
 * Formats lines, warnings and errors and writes them to stdout or stderr, or to a sink that stands
 * in for both. Quiet mode holds back the writing alone; the observers are called after it either
 * way. All settings are shared by the whole process.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
std::function<void(const std::string&)> lineObserver;
std::function<void(const std::string&)> errorObserver;
bool quietOutput = false;
std::string errorPrefix;
std::function<void(Log::Stream, const std::string&)> outputSink;

void write(Log::Stream stream, const std::string& text) {
    if (outputSink) {
        outputSink(stream, text);
        return;
    }
    std::FILE* file = stream == Log::Stream::out ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), file);
    // Flushed on each call, so a line does not linger in the buffer if the process then crashes.
    std::fflush(file);
}
}  // namespace

void Log::line(std::string_view text) {
    if (!quietOutput) write(Stream::out, std::string(text) + "\n");
    // The observer gets the bare text, without the newline.
    if (lineObserver) lineObserver(std::string(text));
}

void Log::warning(std::string_view text) {
    // Unlike lines and errors, a warning reaches no observer, so under quiet it leaves no trace.
    if (!quietOutput) write(Stream::err, errorPrefix + "warning: " + std::string(text) + "\n");
}

void Log::error(std::string_view text) {
    if (!quietOutput) write(Stream::err, errorPrefix + "error: " + std::string(text) + "\n");
    if (errorObserver) errorObserver(std::string(text));
}

void Log::setLineObserver(std::function<void(const std::string&)> observer) { lineObserver = std::move(observer); }
void Log::setErrorObserver(std::function<void(const std::string&)> observer) { errorObserver = std::move(observer); }
void Log::setQuiet(bool quiet) { quietOutput = quiet; }
void Log::setStandardErrorPrefix(std::string prefix) { errorPrefix = std::move(prefix); }
void Log::setOutputSink(std::function<void(Stream, const std::string&)> sink) { outputSink = std::move(sink); }

}  // namespace engine
