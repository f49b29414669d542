/*
 * Turns a text of timed input actions into a list ordered by time, from memory through parse() or
 * from a file, pipe or device through load(). Both split the text into lines and hand each one to
 * addLine(), which checks it and appends at most one action. Once the last line is in,
 * sortActions() orders the list and limits how many pointer actions share one time. A refusal at
 * any step throws Error with the file name in front, so a caller gets a complete script or none.
 */
#include "app/ScriptFile.h"

#include "engine/core/Parse.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace huedrop::app {
namespace {

// Returns a view into the same characters, not a copy; addLine() depends on that when it works out
// offsets inside a line.
std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Runs of blanks yield no empty words, so a trimmed line that is not empty has at least one word
// and addLine() may read the first unchecked. The words point into the caller's text and must not
// outlive it.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// A plain decimal number: digits with an optional sign and fraction; no
// exponents, no "inf" or "nan", nothing after it.
bool parseNumber(std::string_view word, double& out) {
    if (word.empty() || word.size() > 32) return false;
    std::size_t i = (word[0] == '-' || word[0] == '+') ? 1 : 0;
    bool digits = false, point = false;
    for (std::size_t k = i; k < word.size(); ++k) {
        if (word[k] >= '0' && word[k] <= '9') digits = true;
        else if (word[k] == '.' && !point) point = true;
        else return false;
    }
    // Refuses a lone sign or point; "5." and ".5" get past here and are left to parseDouble.
    if (!digits) return false;
    // Only a plus sign is dropped: "+1.5" is parsed as "1.5", while "-1.5" keeps its sign.
    std::string_view body = word[0] == '+' ? word.substr(1) : word;
    return engine::parseDouble(body, out);
}

// Keeps a message on one short line whatever the script holds: control characters become '?' and
// the text is cut after 40 bytes.
std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s.substr(0, 40)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (s.size() > 40) out += "...";
    return out + "\"";
}

// to_string gives six decimals, so 2.5 arrives as "2.500000" and leaves as "2.5". Stripping zeros
// stops at the point, which then goes too: 10 becomes "10", not "1".
std::string formatSeconds(double seconds) {
    std::string text = std::to_string(seconds);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string tooLarge(const std::string& fileName) {
    return fileName + ": the script is larger than " + std::to_string(ScriptFile::maxFileSize) + " bytes (" +
           std::to_string(ScriptFile::maxFileSize >> 20) + " MiB), the most a script may be";
}

}  // namespace

void ScriptFile::addLine(std::string_view raw, int lineNumber, int width, int height) {
    const auto fail = [&](const std::string& why) { throw Error(fileName_ + ":" + std::to_string(lineNumber) + ": " + why); };
    // A Windows line end is no part of the line's length.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // Measured before the comment is cut off, so a long comment counts towards the limit as well.
    if (raw.size() > maxLineLength) fail("the line is longer than " + std::to_string(maxLineLength) + " characters");
    if (raw.find('\0') != std::string_view::npos) fail("the line holds a NUL character");
    // A '#' starts a comment wherever it stands, even inside a click path; without one, find gives
    // npos and the whole line is kept.
    std::string_view line = raw.substr(0, raw.find('#'));
    line = trim(line);
    if (line.empty()) return;
    std::vector<std::string_view> w = words(line);
    Action action;
    action.line = lineNumber;
    // The sign is tested apart from the value, so "-0" is refused too.
    if (!parseNumber(w[0], action.seconds) || w[0][0] == '-')
        fail("the time " + quoted(w[0]) + " is not a number of seconds (0 or more)");
    if (w.size() < 2) fail("an action is missing after the time (tap, click, back or swipe)");
    const std::string_view verb = w[1];
    const std::size_t args = w.size() - 2;
    if (verb == "tap") {
        action.kind = Action::Kind::Tap;
        if (args < 1 || args > 2) fail("tap takes X and an optional Y, in pixels");
        // A y of -1 means that no Y was given; the range check below keeps a written Y from being
        // negative.
        double x = 0, y = -1;
        if (!parseNumber(w[2], x)) fail("tap: X " + quoted(w[2]) + " is not a number");
        // Fractions are allowed: with a width of 400, 399.5 passes and 400 does not.
        if (x < 0 || x >= width) fail("tap: X " + quoted(w[2]) + " is off the screen (0 to " + std::to_string(width - 1) + ")");
        if (args == 2) {
            if (!parseNumber(w[3], y)) fail("tap: Y " + quoted(w[3]) + " is not a number");
            if (y < 0 || y >= height)
                fail("tap: Y " + quoted(w[3]) + " is off the screen (0 to " + std::to_string(height - 1) + ")");
        }
        action.x = float(x);
        action.y = float(y);
    } else if (verb == "click") {
        action.kind = Action::Kind::Click;
        // The path is the rest of the line: object names may hold spaces ("Theme 1/Level 1").
        std::string_view rest = line.substr(std::size_t(verb.data() + verb.size() - line.data()));
        // The verb is a view into the line, so its end gives the offset where the path starts. In
        // "1.5 click Theme 1/Level 1" that is 9; trimming drops the blank before "Theme" and keeps
        // the ones inside the path.
        rest = trim(rest);
        if (rest.empty()) fail("click needs the object path of an interface control");
        action.path = std::string(rest);
    } else if (verb == "back") {
        action.kind = Action::Kind::Back;
        if (args != 0) fail("back takes no arguments");
    } else if (verb == "swipe") {
        action.kind = Action::Kind::Swipe;
        if (args != 1) fail("swipe takes one argument, the distance DX in pixels");
        double dx = 0;
        if (!parseNumber(w[2], dx)) fail("swipe: DX " + quoted(w[2]) + " is not a number");
        if (std::abs(dx) > 100000) fail("swipe: DX " + quoted(w[2]) + " is too far (at most 100000 pixels)");
        action.x = float(dx);
    } else {
        fail("unknown action " + quoted(verb) + " (tap, click, back or swipe)");
    }
    actions_.push_back(std::move(action));
}

// The stable sort keeps actions of the same time in the order they were written.
void ScriptFile::sortActions() {
    std::stable_sort(actions_.begin(), actions_.end(), [](const Action& a, const Action& b) { return a.seconds < b.seconds; });
    // Pointer actions of one time are fingers down together: no more than a screen takes.
    std::size_t together = 0;
    // No action has a negative time, so the first pointer action always starts a new count.
    double lastTime = -1;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // Back uses no finger, so it neither counts nor ends a group: tap, back and swipe, all at
        // 2 s, make two together.
        if (actions_[i].kind == Action::Kind::Back) continue;
        together = actions_[i].seconds == lastTime ? together + 1 : 1;
        lastTime = actions_[i].seconds;
        if (together > engine::Input::maxHeld)
            throw Error(fileName_ + ":" + std::to_string(actions_[i].line) + ": more than " +
                        std::to_string(engine::Input::maxHeld) + " taps, clicks and swipes at " + formatSeconds(actions_[i].seconds) +
                        " s; at most that many fingers are down at once");
    }
}

ScriptFile ScriptFile::parse(std::string_view text, const std::string& fileName, int width, int height) {
    if (text.size() > maxFileSize) throw Error(tooLarge(fileName));
    ScriptFile script;
    script.fileName_ = fileName;
    int lineNumber = 0;
    std::size_t start = 0;
    // A final newline adds no extra line, and an empty text gives a script without actions.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        script.addLine(text.substr(start, end - start), ++lineNumber, width, height);
        start = end + 1;
    }
    script.sortActions();
    return script;
}

// The wait limit covers the whole script, not each read, and applies only to sources that can keep
// the reader waiting. Without a value the wait has no end.
ScriptFile ScriptFile::load(const std::filesystem::path& file, int width, int height, std::optional<double> waitSeconds) {
    const std::string name = file.string();
    std::error_code ec;
    // Opening a folder for reading can succeed, so it is refused here with a clear message instead
    // of failing at the first read.
    if (std::filesystem::is_directory(file, ec)) throw Error(name + ": is a folder, not a script file");
    // Not blocking: opening a FIFO would otherwise wait for a writer that may never come.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw Error(name + ": cannot be read");
    // Closes the descriptor on every way out, including errors thrown by addLine() in the middle
    // of reading.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    using Clock = std::chrono::steady_clock;
    const bool limited = waitSeconds.has_value();
    const Clock::time_point deadline =
        Clock::now() + (limited ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*waitSeconds))
                                : Clock::duration::zero());
    // Only what can keep the reader waiting (a pipe, a device) is waited on; a file has it all.
    struct stat info {};
    // If fstat fails the kind of source is unknown, and it is treated as one that may wait.
    const bool waits = ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode);
    ScriptFile script;
    script.fileName_ = name;
    // Read as it comes, line by line: an endless source (a device, a pipe) ends
    // at a limit instead of filling memory.
    std::vector<char> chunk(std::size_t{64} << 10);
    // Outlives the chunks, so a line split between two reads is put together before it is parsed.
    std::string line;
    std::size_t total = 0;
    int lineNumber = 0;
    const auto take = [&](std::size_t got) {
        total += got;
        if (total > maxFileSize) throw Error(tooLarge(name));
        for (std::size_t k = 0; k < got; ++k) {
            if (chunk[k] == '\n') {
                script.addLine(line, ++lineNumber, width, height);
                line.clear();
            } else if (line.size() <= maxLineLength) {
                // One character beyond the limit is kept, so that the longest permitted line still
                // fits along with its '\r'.
                line += chunk[k];
            } else {
                script.addLine(line, lineNumber + 1, width, height);  // refuses it as too long
            }
        }
    };
    for (;;) {
        if (!waits) {
            const ssize_t n = ::read(fd, chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw Error(name + ": cannot be read");
            if (n == 0) break;
            take(std::size_t(n));
            continue;
        }
        int timeout = -1;
        if (limited) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // Past the deadline this is 0 and poll only looks. The cap keeps the value within an
            // int; a limit of 150 s is waited out in rounds of about 60, 60 and 30 s.
            timeout = static_cast<int>(std::clamp<long long>(left, 0, 60000));
        }
        // Polling has to come before reading: a read from a FIFO that no writer has opened yet
        // returns 0, which would pass for the end of the script.
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, timeout);
        if (polled < 0 && errno == EINTR) continue;
        if (polled < 0) throw Error(name + ": cannot be read");
        if (polled == 0) {
            // An empty round before the deadline is only the cap running out, so the loop waits
            // again.
            if (limited && Clock::now() >= deadline) {
                char limit[32];
                std::snprintf(limit, sizeof limit, "%g", *waitSeconds);
                throw Error(name + ": the script was not all there within " + limit +
                            " seconds, the run's limit (a pipe that nobody writes to?)");
            }
            continue;
        }
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        // The descriptor does not block, so a read can still find nothing after poll reported it
        // ready; that means wait again, not failure.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) throw Error(name + ": cannot be read");
        if (n == 0) break;
        take(std::size_t(n));
    }
    // The last line may lack a newline; it is numbered just as parse() would number it.
    if (!line.empty()) script.addLine(line, ++lineNumber, width, height);
    script.sortActions();
    return script;
}

}  // namespace huedrop::app
