#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
std::function<void(const std::string&)> lineObserver;
std::function<void(const std::string&)> errorObserver;
bool quietOutput = false;
std::string errorPrefix;
}  // namespace

void Log::line(std::string_view text) {
    if (!quietOutput) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (lineObserver) lineObserver(std::string(text));
}

void Log::warning(std::string_view text) {
    if (!quietOutput) std::fprintf(stderr, "%swarning: %.*s\n", errorPrefix.c_str(), static_cast<int>(text.size()), text.data());
}

void Log::error(std::string_view text) {
    if (!quietOutput) std::fprintf(stderr, "%serror: %.*s\n", errorPrefix.c_str(), static_cast<int>(text.size()), text.data());
    if (errorObserver) errorObserver(std::string(text));
}

void Log::setLineObserver(std::function<void(const std::string&)> observer) { lineObserver = std::move(observer); }
void Log::setErrorObserver(std::function<void(const std::string&)> observer) { errorObserver = std::move(observer); }
void Log::setQuiet(bool quiet) { quietOutput = quiet; }
void Log::setStandardErrorPrefix(std::string prefix) { errorPrefix = std::move(prefix); }

}  // namespace engine
