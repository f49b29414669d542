#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// The game's log: one line per call on stdout, and to an optional observer
/// (the event log). Warnings and errors go to stderr.
class Log {
public:
    static void line(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);

    /// Observers of log lines and errors; empty by default.
    static void setLineObserver(std::function<void(const std::string&)> observer);
    static void setErrorObserver(std::function<void(const std::string&)> observer);
    /// Silences stdout/stderr (observers still see everything); for tests and benchmarks.
    static void setQuiet(bool quiet);
    /// Written before every warning and error line on stderr (the web page's console wants "huedrop: "); empty by default.
    static void setStandardErrorPrefix(std::string prefix);

    enum class Stream { out, err };
    /// Takes the text the log would write to stdout or stderr (newline included)
    /// instead of the streams; none restores them. For tests: a redirected file
    /// descriptor captures nothing under node.
    static void setOutputSink(std::function<void(Stream, const std::string&)> sink);
};

}  // namespace engine
