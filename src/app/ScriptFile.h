#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace huedrop::app {

/// A replay script: one input action a line, "<seconds> <action> [arguments]",
/// "#" starting a comment. Reading it either gives every action or refuses the
/// whole file with "FILE:LINE: what was wrong".
class ScriptFile {
public:
    struct Action {
        enum class Kind { Tap, Click, Back, Swipe };
        Kind kind = Kind::Tap;
        double seconds = 0;   // real clock at or after which the action happens
        float x = 0;          // tap: pixel x; swipe: the drag distance DX
        float y = -1;         // tap: pixel y, or -1 for the middle of the screen
        std::string path;     // click: object path of the interface control
        int line = 0;         // where it was written, for messages at run time
    };

    /// A bad line, or a file that cannot be read.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// The most a script may hold, and the longest line it may have (without its line end).
    static constexpr std::size_t maxFileSize = std::size_t{4} << 20;
    static constexpr std::size_t maxLineLength = 4096;

    /// Reads script text; taps must lie on a screen of width x height pixels.
    /// Actions come out in time order (lines with equal times keep their order).
    /// Throws Error naming fileName, the line and the cause for the first bad line,
    /// or the limit for text longer than maxFileSize.
    static ScriptFile parse(std::string_view text, const std::string& fileName, int width, int height);
    /// Reads a script file (or pipe) as it streams in, never more than the limits
    /// allow; throws Error when it cannot be read, is too large or holds a bad line,
    /// or when it is not all there within waitSeconds of real time (a pipe nobody
    /// writes to; none: no limit).
    static ScriptFile load(const std::filesystem::path& file, int width, int height,
                           std::optional<double> waitSeconds = std::nullopt);

    const std::string& fileName() const { return fileName_; }
    const std::vector<Action>& actions() const { return actions_; }

private:
    void addLine(std::string_view raw, int lineNumber, int width, int height);
    void sortActions();

    std::string fileName_;
    std::vector<Action> actions_;
};

}  // namespace huedrop::app
