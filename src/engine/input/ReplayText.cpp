/*
 * Writes a replay as lines of text and reads it back under strict checks. Both directions carry
 * the same state forward (each pointer's last place and whether it is down, the screen, the
 * duration and its fraction), so a line tells only what changed. The writer keeps that state in
 * the Cursor handed from run to run, the reader in its members and in frames(). Both pass pointer
 * input through Pointers::apply in the same order, or the short forms would mean something else
 * when read. Frames without input are held as a count until another line or the end needs them.
 */
#include "engine/input/ReplayText.h"

#include "engine/core/Parse.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

using Kind = InputOp::Kind;

// Shortest %g form with up to this many significant digits: 17 bring a double back exactly, 9 a
// float.
std::string number(double v, int digits) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
    return buffer;
}

// Record keys are the store's: any bytes but a blank, '%' or a control are kept as they are.
std::string escape(const std::string& key) {
    // Escaped bytes become % and two hex digits, so "a b" is written "a%20b" and stays one word
    // when the reader splits the line at blanks. '%' itself is escaped too, or unescape() would
    // take it for the start of an escape.
    std::string out;
    for (unsigned char c : key) {
        if (c > ' ' && c < 0x7f && c != '%') {
            out += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Gives at least one part, even for an empty line, so callers may use the first without a check.
// Two separators in a row give an empty part between them, which callers refuse. The parts are
// views into the line.
std::vector<std::string_view> split(std::string_view line, char by) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = line.find(by, start);
        parts.push_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Reads one text once: at_ and line_ only move forward, and per_ and pointers_ hold what earlier
// frames set. It keeps a view, so the text must outlive the reader. The first error ends the
// reading with an exception, and no partly filled replay gets out.
class Reader {
public:
    Reader(std::string_view text, std::string name) : text_(text), name_(std::move(name)) {}

    Replay read() {
        if (text_.size() > ReplayText::maxBytes)
            throw ReplayText::Error(name_ + ": " + std::to_string(text_.size()) + " bytes, more than a replay may have (" +
                                    std::to_string(ReplayText::maxBytes) + ")");
        Replay replay;
        std::string_view line;
        if (!next(line)) fail("empty: not a replay");
        {
            const auto words = split(line, ' ');
            if (words.size() != 2 || words[0] != "huedrop-replay") fail("not a replay (it must begin \"huedrop-replay " + std::to_string(ReplayText::formatVersion) + "\")");
            const std::uint64_t version = whole(words[1], "the format version");
            if (version != ReplayText::formatVersion)
                fail("format version " + std::string(words[1]) + ", which this build cannot read (it reads " +
                     std::to_string(ReplayText::formatVersion) + ")");
        }
        // Header lines may come in any order. These three are required; records and notes are
        // optional.
        bool haveBuild = false, haveSeed = false, haveScreen = false;
        while (true) {
            if (!next(line)) fail("ends before its frames (no \"frames\" line)");
            if (line == "frames") break;
            const auto words = split(line, ' ');
            const std::string_view what = words[0];
            if (what == "build" && words.size() == 2 && !words[1].empty()) {
                replay.build = std::string(words[1]);
                haveBuild = true;
            } else if (what == "seed" && words.size() == 2) {
                replay.seed = whole(words[1], "the seed");
                haveSeed = true;
            } else if (what == "screen" && words.size() == 3) {
                replay.width = side(words[1]);
                replay.height = side(words[2]);
                haveScreen = true;
            } else if (what == "record" && words.size() == 3) {
                const std::string key = unescape(words[1]);
                int value = 0;
                // What parseInt throws is turned into an Error that gives the text's name and the
                // line.
                try {
                    value = parseInt(words[2]);
                } catch (const std::exception&) {
                    fail("the record " + key + " is \"" + std::string(words[2]) + "\", not a whole number that fits in 32 bits");
                }
                if (!replay.records.emplace(key, value).second) fail("the record " + key + " is given twice");
            } else if (what == "note") {
                // The whole line is passed on, since a note's value may hold blanks and the words
                // were cut at them.
                note(line, replay);
            } else {
                fail("\"" + std::string(line.substr(0, 40)) + "\" is no header line (build, seed, screen, record, note or frames)");
            }
        }
        if (!haveBuild || !haveSeed || !haveScreen) fail("the header lacks its " + std::string(!haveBuild ? "build" : !haveSeed ? "seed" : "screen"));
        frames(replay);
        // Notes after the frames go into the same map as the header's, so a key may be given only
        // once in the whole text.
        while (next(line)) {
            if (split(line, ' ')[0] != "note") fail("only notes may follow \"end\"");
            note(line, replay);
        }
        return replay;
    }

private:
    // Takes the next line without its newline, and returns false only when nothing is left. A last
    // line without a newline is an error, which catches a text cut off in the middle of a line.
    bool next(std::string_view& line) {
        if (at_ >= text_.size()) return false;
        const std::size_t end = text_.find('\n', at_);
        ++line_;
        if (end == std::string_view::npos) fail("the last line has no end (the file is cut short)");
        line = text_.substr(at_, end - at_);
        at_ = end + 1;
        // A carriage return or a tab counts as a control character, so lines ended by CR LF are
        // refused. The cast matters where char is signed: bytes from 0x80 up would be negative and
        // fail the test.
        for (char c : line)
            if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) == 0x7f) fail("a control character");
        return true;
    }

    [[noreturn]] void fail(const std::string& why) const {
        throw ReplayText::Error(name_ + ":" + std::to_string(line_) + ": " + why);
    }

    // from_chars takes no sign or leading blank for an unsigned number, and stops at the first
    // character that is no digit. Hence the check that it reached the end: "12x" fails rather than
    // giving 12. A number too large for 64 bits sets ec and fails as well.
    std::uint64_t whole(std::string_view text, const std::string& what) const {
        std::uint64_t n = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
        if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
            fail(what + " is \"" + std::string(text.substr(0, 40)) + "\", not a whole number from 0 to 18446744073709551615");
        return n;
    }

    int side(std::string_view text) const {
        const std::uint64_t n = whole(text, "a side of the screen");
        // Checked while still 64 bits wide, so the cast to int below can't cut a large number down
        // to one that looks valid.
        if (n < 1 || n > std::uint64_t(ReplayText::maxSide))
            fail("a side of the screen of " + std::string(text) + " pixels (1 to " + std::to_string(ReplayText::maxSide) + ")");
        return int(n);
    }

    std::string unescape(std::string_view text) const {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '%') {
                out += text[i];
                continue;
            }
            unsigned value = 0;
            // Both hex digits must be there and both must be used: "%4" at the end is too short,
            // and "%4G" stops from_chars after one digit, so ptr falls short.
            const auto r = i + 3 <= text.size() ? std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16)
                                                 : std::from_chars_result{nullptr, std::errc::invalid_argument};
            if (r.ec != std::errc() || r.ptr != text.data() + i + 3) fail("a record key with a bad escape (%XX)");
            out += char(value);
            // Skips the two digits; the loop's own step passes the '%'.
            i += 2;
        }
        if (out.empty()) fail("a record with no key");
        return out;
    }

    // Cuts at the first blank after the key only: "note start a b" gives the key "start" and the
    // value "a b". With no blank after the key the value is empty.
    void note(std::string_view line, Replay& replay) const {
        if (line.size() < 6 || line[4] != ' ') fail("a note is \"note KEY VALUE\", the key in lower-case letters");
        const std::size_t keyEnd = line.find(' ', 5);
        const std::string key(line.substr(5, keyEnd == std::string_view::npos ? std::string_view::npos : keyEnd - 5));
        const std::string value(keyEnd == std::string_view::npos ? std::string_view() : line.substr(keyEnd + 1));
        if (!ReplayText::validNote(key, value)) fail("a note is \"note KEY VALUE\", the key in lower-case letters");
        if (!replay.notes.emplace(key, value).second) fail("the note " + key + " is given twice");
    }

    // A duration has three forms: "5/720" is ticks over ticks a second and sets per_ for later
    // frames; "12" is ticks of that same fraction, here 12/720 s; anything else is a decimal
    // number of seconds. The decimal form leaves per_ alone, just as durationText leaves the
    // writer's.
    double seconds(std::string_view text) {
        if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
            const std::uint64_t ticks = whole(text.substr(0, slash), "a frame's ticks");
            const std::uint64_t per = whole(text.substr(slash + 1), "a frame's ticks a second");
            // per is limited before it is multiplied, so per * 60 can't overflow.
            if (per == 0 || per > 1'000'000 || ticks > per * 60) fail("a frame's duration of " + std::string(text.substr(0, 40)) + " seconds (0 to 60)");
            per_ = double(per);
            return double(ticks) / per_;
        }
        if (!text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos) {
            const std::uint64_t ticks = whole(text, "a frame's ticks");
            if (per_ == 0) fail("a frame's duration of " + std::string(text.substr(0, 40)) + " ticks before any TICKS/PER");
            if (double(ticks) > per_ * 60) fail("a frame's duration of " + std::string(text.substr(0, 40)) + " ticks (more than 60 seconds)");
            return double(ticks) / per_;
        }
        double s = 0;
        if (!parseDouble(text, s)) fail("a frame's duration is \"" + std::string(text.substr(0, 40)) + "\", not a number");
        // Written as a negation so that a NaN, which fails every comparison, is refused too.
        if (!(s >= 0) || s > ReplayText::maxFrameSeconds)
            fail("a frame's duration of " + std::string(text.substr(0, 40)) + " seconds (0 to " + number(ReplayText::maxFrameSeconds, 6) + ")");
        return s;
    }

    // With no digits the pointer is the one Pointers::implicit picks from the input read so far,
    // so this must run before the operation is applied.
    std::int64_t pointerOf(std::string_view token, std::string_view digits, Kind kind) const {
        if (digits.empty()) {
            const std::int64_t p = pointers_.implicit(kind);
            if (p < 0) fail("\"" + std::string(token.substr(0, 40)) + "\": which pointer? (none is up to press)");
            return p;
        }
        const std::uint64_t p = whole(digits, "a pointer");
        if (p > std::uint64_t(ReplayText::maxPointer)) fail("pointer " + std::string(digits.substr(0, 40)) + " (0 to " + std::to_string(ReplayText::maxPointer) + ")");
        return std::int64_t(p);
    }

    // maxOutside is a share of the screen's side, allowed beyond each edge: at 0.5, a width of 800
    // would take x from -400 to 1200.
    void onScreen(std::string_view token, glm::vec2 at, int width, int height) const {
        if (at.x < -ReplayText::maxOutside * width || at.x > (1 + ReplayText::maxOutside) * width || at.y < -ReplayText::maxOutside * height ||
            at.y > (1 + ReplayText::maxOutside) * height)
            fail("\"" + std::string(token.substr(0, 40)) + "\" is far outside the screen of " + std::to_string(width) + "x" +
                 std::to_string(height));
    }

    // An offset's number: its zigzag value in base 26, capitals but for the last digit, a small letter.
    bool offsetNumber(std::string_view& text, int& value) const {
        std::int64_t z = 0;
        for (int digits = 1; !text.empty() && digits <= 5; ++digits) {
            const char c = text[0];
            text.remove_prefix(1);
            if (c >= 'A' && c <= 'Z') {
                z = z * 26 + (c - 'A');
            } else if (c >= 'a' && c <= 'z') {
                z = z * 26 + (c - 'a');
                value = int(z % 2 == 0 ? z / 2 : -(z + 1) / 2);
                return true;
            } else {
                return false;
            }
        }
        return false;
    }

    // Reads one operation and moves pointers_ on by it, so tokens must be read in the order they
    // were written. Small letters p, m and r give a place as an offset from the pointer's last
    // one; capitals D, M and U give it outright.
    InputOp op(std::string_view token, int width, int height) {
        if (token.empty()) fail("two blanks in a row between a frame's input");
        InputOp o;
        const char letter = token[0];
        const std::string_view rest = token.substr(1);
        const auto plain = [&](Kind kind) {
            if (!rest.empty()) fail("\"" + std::string(token.substr(0, 40)) + "\": " + letter + " takes nothing after it");
            o.kind = kind;
        };
        if (letter == 'p' || letter == 'm' || letter == 'r') {
            o.kind = letter == 'p' ? Kind::Press : letter == 'm' ? Kind::Move : Kind::Release;
            std::string_view text = rest;
            int d[2] = {0, 0};
            // A digit straight after the letter means there is no offset: "p3" presses pointer 3
            // where it last was, and "p" alone does so with the implied pointer.
            if (!text.empty() && !(text[0] >= '0' && text[0] <= '9')) {
                if (!offsetNumber(text, d[0]) || !offsetNumber(text, d[1]))
                    fail("\"" + std::string(token.substr(0, 40)) + "\": an offset is two numbers of up to five letters, the last of each small");
            }
            for (char c : text)
                if (c < '0' || c > '9') fail("\"" + std::string(token.substr(0, 40)) + "\": after the offset only a pointer's number may follow");
            o.pointer = pointerOf(token, text, o.kind);
            // The last place is looked up before apply() replaces it with the new one.
            o.at = pointers_.at(o.pointer) + glm::vec2(float(d[0]), float(d[1]));
            onScreen(token, o.at, width, height);
            pointers_.apply(o);
            return o;
        }
        switch (letter) {
            case 'D': o.kind = Kind::Press; break;
            case 'M': o.kind = Kind::Move; break;
            case 'U': o.kind = Kind::Release; break;
            // The only one of the operations without a place that changes the pointers: it lifts
            // those that are down, which affects which pointer a later token implies.
            case 'C': plain(Kind::CancelAll); pointers_.apply(o); return o;
            case 'B': plain(Kind::Back); return o;
            case 'E': plain(Kind::Submit); return o;
            case 'K': plain(Kind::Key); return o;
            case 'F': plain(Kind::LoseFocus); return o;
            case 'N': {
                const std::uint64_t n = whole(rest, "a focus move");
                if (n < 1 || n > 4) fail("a focus move of " + std::string(rest) + " (1 to 4)");
                o.kind = Kind::Navigate;
                o.navigation = std::uint8_t(n);
                return o;
            }
            default: fail("\"" + std::string(token.substr(0, 40)) + "\" is no input (p, m, r, D, M, U, C, B, N, E, K or F)");
        }
        const auto parts = split(rest, ',');
        if (parts.size() != 2 && parts.size() != 3) fail("\"" + std::string(token.substr(0, 40)) + "\": a pointer's input is X,Y or X,Y,POINTER");
        double x = 0, y = 0;
        if (!parseDouble(parts[0], x) || !parseDouble(parts[1], y)) fail("\"" + std::string(token.substr(0, 40)) + "\": X and Y must be numbers");
        onScreen(token, {float(x), float(y)}, width, height);
        o.at = {float(x), float(y)};
        // Without this, "D1,2," would reach pointerOf with no digits and quietly take the implied
        // pointer.
        if (parts.size() == 3 && parts[2].empty()) fail("a pointer is \"\", not a whole number from 0 to 18446744073709551615");
        o.pointer = pointerOf(token, parts.size() == 3 ? parts[2] : std::string_view(), o.kind);
        pointers_.apply(o);
        return o;
    }

    // Reads up to "end", which must be there. Duration and screen hold from one line to the next
    // until changed, and the duration starts at -1, meaning none given yet.
    void frames(Replay& replay) {
        double duration = -1;
        int width = replay.width, height = replay.height;
        std::uint64_t total = 0;
        std::string_view line;
        const auto add = [&](std::uint64_t count) {
            if (duration < 0) fail("a frame before any duration (\"=SECONDS\")");
            // Compared by subtraction, as total never exceeds maxFrames while total + count could
            // wrap for a huge count.
            if (count > ReplayText::maxFrames - total)
                fail("more than " + std::to_string(ReplayText::maxFrames) + " frames, more than a replay may have");
            total += count;
        };
        // Frames with no input join the run before them: only a run's first frame has input.
        const auto idle = [&](std::uint64_t n) {
            add(n);
            // The run joined may be one with input: after a line for a press, "+5" makes that run
            // 6 frames long, with the press in its first.
            if (!replay.runs.empty() && replay.runs.back().seconds == duration && replay.runs.back().width == width &&
                replay.runs.back().height == height)
                replay.runs.back().frames += n;
            else
                replay.runs.push_back({duration, width, height, n, {}});
        };
        while (true) {
            if (!next(line)) fail("ends before \"end\" (the file is cut short)");
            if (line == "end") return;
            if (line.empty()) fail("an empty line among the frames");
            if (line[0] == '+') {
                const std::uint64_t n = whole(line.substr(1), "a count of frames");
                if (n == 0) fail("a count of no frames");
                idle(n);
            } else if (line.rfind("size ", 0) == 0) {
                const auto words = split(line, ' ');
                if (words.size() != 3) fail("a size is \"size WIDTH HEIGHT\"");
                width = side(words[1]);
                height = side(words[2]);
            } else {
                // One frame: the frames with no input before it, its duration when it changes, its input.
                const std::size_t digits = std::min(line.find_first_not_of("0123456789"), line.size());
                if (digits > 0) {
                    const std::uint64_t n = whole(line.substr(0, digits), "a count of frames");
                    if (n == 0) fail("a count of no frames");
                    if (digits == line.size()) fail("a count of frames with no frame after it (frames with no input at the end are \"+COUNT\")");
                    idle(n);
                }
                auto items = split(line.substr(digits), ' ');
                std::size_t first = 0;
                if (!items.empty() && !items[0].empty() && items[0][0] == '=') {
                    duration = seconds(items[0].substr(1));
                    first = 1;
                }
                // A duration with no input after it is one idle frame, which may still join the
                // run before.
                if (first == 1 && items.size() == 1) {
                    idle(1);
                    continue;
                }
                // Counted before its input is read, so a frame too many or one without a duration
                // fails at once. A frame with input starts a run of its own even when duration and
                // screen are unchanged.
                add(1);
                Replay::Run run{duration, width, height, 1, {}};
                for (std::size_t i = first; i < items.size(); ++i) {
                    if (!items[i].empty() && items[i][0] == '=') fail("a frame's duration comes first on its line, before its input");
                    if (run.ops.size() >= ReplayText::maxOpsPerFrame) fail("more input in one frame than a frame keeps");
                    run.ops.push_back(op(items[i], width, height));
                }
                replay.runs.push_back(std::move(run));
            }
        }
    }

    std::string_view text_;
    std::string name_;
    std::size_t at_ = 0;
    long long line_ = 0;
    double per_ = 0;
    ReplayText::Pointers pointers_;
};

// Frames of whole ticks (a window's, 1/720 s, often whole 1/240 s) or of a headless clock's 1/fps
// read best as the fraction they are: the same double, in a few characters;
// the ticks alone when they are of the last fraction's.
std::string durationText(double seconds, double& per) {
    if (per > 0) {
        const double ticks = std::round(seconds * per);
        if (ticks >= 0 && ticks <= per * 60 && ticks / per == seconds) return std::to_string(std::int64_t(ticks));
    }
    for (const double each : {240.0, 1000.0, 600.0, 720.0, 3600.0}) {
        const double ticks = std::round(seconds * each);
        if (ticks >= 0 && ticks <= each * 60 && ticks / each == seconds) {
            per = each;
            return std::to_string(std::int64_t(ticks)) + "/" + std::to_string(std::int64_t(each));
        }
    }
    // No fraction gives this double back, so it is written in full.
    std::string text = number(seconds, 17);
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";  // seconds, not ticks
    return text;
}

// Zigzag puts the sign in the lowest bit: 0, -1, 1, -2 become 0, 1, 2, 3. Digits come out lowest
// first and are added in reverse, so the small letter made first ends up last. 14 becomes 28,
// written "Bc". Callers keep the value within 5,000,000 either way, so z is at most 10,000,000 and
// fits in five letters, the most the reader takes.
void offsetNumber(std::string& out, int value) {
    std::int64_t z = value >= 0 ? std::int64_t(value) * 2 : -std::int64_t(value) * 2 - 1;
    char digits[8];
    int n = 0;
    digits[n++] = char('a' + z % 26);
    for (z /= 26; z > 0; z /= 26) digits[n++] = char('A' + z % 26);
    while (n > 0) out += digits[--n];
}

// Writes one operation and moves pointers on by it. The pointer's number is left out when
// implicit() would name the same one, which must be asked before apply() changes the answer.
std::string opText(const InputOp& o, ReplayText::Pointers& pointers) {
    std::string s;
    switch (o.kind) {
        case Kind::Press:
        case Kind::Move:
        case Kind::Release: {
            const std::string named = pointers.implicit(o.kind) == o.pointer ? "" : std::to_string(o.pointer);
            const glm::vec2 last = pointers.at(o.pointer);
            const glm::vec2 d = o.at - last;
            // Whole pixels off the pointer's last place (a window's places are whole pixels): a few letters.
            if (d == glm::round(d) && std::abs(d.x) <= 5'000'000 && std::abs(d.y) <= 5'000'000 && last + d == o.at) {
                s = o.kind == Kind::Press ? "p" : o.kind == Kind::Move ? "m" : "r";
                // No offset is written for a pointer that has not moved, and a number that follows
                // can't be mistaken for one, as offsets are letters.
                if (d != glm::vec2(0.0f)) {
                    offsetNumber(s, int(d.x));
                    offsetNumber(s, int(d.y));
                }
                s += named;
            } else {
                s = o.kind == Kind::Press ? "D" : o.kind == Kind::Move ? "M" : "U";
                s += number(o.at.x, 9) + "," + number(o.at.y, 9);
                if (!named.empty()) s += "," + named;
            }
            break;
        }
        case Kind::CancelAll: s = "C"; break;
        case Kind::Back: s = "B"; break;
        case Kind::Navigate: s = "N" + std::to_string(int(o.navigation)); break;
        case Kind::Submit: s = "E"; break;
        case Kind::Key: s = "K"; break;
        case Kind::LoseFocus: s = "F"; break;
    }
    // Applied after the text is made, as the reader applies an operation after decoding it.
    pointers.apply(o);
    return s;
}

}  // namespace

// Shared by reader and writer. Refusing control characters, newlines among them, keeps a note on
// one line; refusing blanks in the key lets the first blank end it.
bool ReplayText::validNote(const std::string& key, const std::string& value) {
    if (key.empty() || key.size() > 32) return false;
    for (char c : key)
        if (c < 'a' || c > 'z') return false;
    if (value.size() > 256) return false;
    for (unsigned char c : value)
        if (c < ' ' || c == 0x7f) return false;
    return true;
}

Replay ReplayText::parse(std::string_view text, const std::string& name) { return Reader(text, name).read(); }

// Ends with the "frames" line, so run() output can follow directly. A note that validNote refuses
// is left out without an error, since the reader would reject the whole text for it.
std::string ReplayText::header(const Replay& replay) {
    std::string out = "huedrop-replay " + std::to_string(formatVersion) + "\n";
    out += "build " + (replay.build.empty() ? std::string("unknown") : replay.build) + "\n";
    out += "seed " + std::to_string(replay.seed) + "\n";
    out += "screen " + std::to_string(replay.width) + " " + std::to_string(replay.height) + "\n";
    for (const auto& [key, value] : replay.records) out += "record " + escape(key) + " " + std::to_string(value) + "\n";
    for (const auto& [key, value] : replay.notes)
        if (validNote(key, value)) out += "note " + key + " " + value + "\n";
    return out + "frames\n";
}

// Guesses the pointer an operation is about, so that its number can be left out; -1 means no guess
// and the number must be written. If 1 and then 2 are pressed and 1 is lifted, a press implies 1
// and a move implies 2.
std::int64_t ReplayText::Pointers::implicit(InputOp::Kind kind) const {
    if (kind == InputOp::Kind::Press) {
        // Two thumbs tapping by turns: the one up longest taps next.
        if (!up.empty()) return up.begin()->second;
        const auto mouse = known.find(0);
        return mouse == known.end() || !mouse->second.down ? 0 : -1;
    }
    // A drag or a lift is most likely the latest press's.
    return down.empty() ? previous : down.rbegin()->second;
}

// A pointer not seen yet counts as being at (0, 0), so its first offset is its place.
glm::vec2 ReplayText::Pointers::at(std::int64_t pointer) const {
    const auto it = known.find(pointer);
    return it == known.end() ? glm::vec2(0.0f) : it->second.at;
}

// Keeps each known pointer in exactly one of down and up, keyed by the clock at which it got
// there, so the first entry is the one longest in that state and the last the latest.
void ReplayText::Pointers::apply(const InputOp& op) {
    const auto moveTo = [this](std::int64_t pointer, State& s, bool isDown) {
        (s.down ? down : up).erase(s.since);
        s.down = isDown;
        s.since = ++clock;
        (isDown ? down : up)[s.since] = pointer;
    };
    switch (op.kind) {
        case InputOp::Kind::Press:
        case InputOp::Kind::Move:
        case InputOp::Kind::Release: {
            auto [it, added] = known.try_emplace(op.pointer);
            State& s = it->second;
            // A new pointer is entered as up first, even for a move, so that moveTo has an entry
            // to take out.
            if (added) {
                s.since = ++clock;
                up[s.since] = op.pointer;
            }
            // Pressing a pointer that is already down stamps it anew, making it the latest.
            // Releasing one that is already up leaves its turn as it was.
            if (op.kind == InputOp::Kind::Press) moveTo(op.pointer, s, true);
            if (op.kind == InputOp::Kind::Release && s.down) moveTo(op.pointer, s, false);
            s.at = op.at;
            previous = op.pointer;
            break;
        }
        case InputOp::Kind::CancelAll:
            // Lifted in the order they were pressed, so the oldest press is the first of them to
            // be implied again. Their places stay. The number is copied out because moveTo erases
            // the entry it came from.
            while (!down.empty()) {
                const std::int64_t p = down.begin()->second;
                moveTo(p, known.at(p), false);
            }
            break;
        default: break;
    }
}

// Returns the lines that can be written now and leaves the run's remaining idle frames in the
// cursor. Calls must follow the order of the runs, and idle() must be called after the last one,
// or the frames still held are lost.
std::string ReplayText::run(const Replay::Run& run, Cursor& cursor) {
    std::string out;
    if (run.width != cursor.width || run.height != cursor.height) {
        // The frames held so far had the old size, so they are written before the size line.
        out += idle(cursor);
        out += "size " + std::to_string(run.width) + " " + std::to_string(run.height) + "\n";
        cursor.width = run.width;
        cursor.height = run.height;
    }
    if (run.seconds == cursor.seconds && run.ops.empty()) {
        cursor.idle += run.frames;
        return out;
    }
    // The run's first frame is a line: the frames with no input before it, then its own.
    std::string line = cursor.idle > 0 ? std::to_string(cursor.idle) : "";
    // The count now stands at the front of the line. With 12 frames held, per at 240, and a run of
    // 5 frames at a new 1/60 s with a press, the line is "12=4 p" and 4 frames are held after it.
    cursor.idle = 0;
    bool first = true;
    if (run.seconds != cursor.seconds) {
        line += "=" + durationText(run.seconds, cursor.per);
        cursor.seconds = run.seconds;
        first = false;
    }
    for (const InputOp& o : run.ops) {
        // The first item follows the count with no blank: the reader strips the digits and then
        // splits, so a blank there would give an empty item.
        if (!first) line += " ";
        line += opText(o, cursor.pointers);
        first = false;
    }
    cursor.idle = run.frames - 1;
    return out + line + "\n";
}

// Writes nothing for no frames, as the reader refuses a count of 0.
std::string ReplayText::idle(Cursor& cursor) {
    if (cursor.idle == 0) return "";
    const std::string out = "+" + std::to_string(cursor.idle) + "\n";
    cursor.idle = 0;
    return out;
}

// The "end" line shows the reader that the frames are complete, so it is written even without
// notes.
std::string ReplayText::footer(const std::map<std::string, std::string>& endNotes) {
    std::string out = "end\n";
    for (const auto& [key, value] : endNotes)
        if (validNote(key, value)) out += "note " + key + " " + value + "\n";
    return out;
}

std::string ReplayText::write(const Replay& replay) {
    std::string out = header(replay);
    // Starts at the header's screen, as the reader does, so a size line appears only where a run
    // differs from it.
    Cursor cursor;
    cursor.width = replay.width;
    cursor.height = replay.height;
    for (const Replay::Run& r : replay.runs) out += run(r, cursor);
    // The frames still held go before "end". The footer gets no notes, since the header has
    // written the replay's already and a repeated key would be refused.
    return out + idle(cursor) + footer({});
}

}  // namespace engine
