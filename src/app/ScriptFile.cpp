#include "app/ScriptFile.h"

#include "engine/core/Parse.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace huedrop::app {
namespace {

constexpr std::size_t maximumLineLength = 4096;

std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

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
    if (!digits) return false;
    std::string_view body = word[0] == '+' ? word.substr(1) : word;
    return engine::parseDouble(body, out);
}

std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s.substr(0, 40)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (s.size() > 40) out += "...";
    return out + "\"";
}

}  // namespace

ScriptFile ScriptFile::parse(std::string_view text, const std::string& fileName, int width, int height) {
    ScriptFile script;
    script.fileName_ = fileName;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const auto fail = [&](const std::string& why) {
            throw Error(fileName + ":" + std::to_string(lineNumber) + ": " + why);
        };
        if (raw.size() > maximumLineLength) fail("the line is longer than " + std::to_string(maximumLineLength) + " characters");
        if (raw.find('\0') != std::string_view::npos) fail("the line holds a NUL character");
        std::string_view line = raw.substr(0, raw.find('#'));
        line = trim(line);
        if (line.empty()) {
            if (end == text.size()) break;
            continue;
        }
        std::vector<std::string_view> w = words(line);
        Action action;
        action.line = lineNumber;
        if (!parseNumber(w[0], action.seconds) || w[0][0] == '-')
            fail("the time " + quoted(w[0]) + " is not a number of seconds (0 or more)");
        if (w.size() < 2) fail("an action is missing after the time (tap, click, back or swipe)");
        const std::string_view verb = w[1];
        const std::size_t args = w.size() - 2;
        if (verb == "tap") {
            action.kind = Action::Kind::Tap;
            if (args < 1 || args > 2) fail("tap takes X and an optional Y, in pixels");
            double x = 0, y = -1;
            if (!parseNumber(w[2], x)) fail("tap: X " + quoted(w[2]) + " is not a number");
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
        script.actions_.push_back(std::move(action));
        if (end == text.size()) break;
    }
    std::stable_sort(script.actions_.begin(), script.actions_.end(),
                     [](const Action& a, const Action& b) { return a.seconds < b.seconds; });
    return script;
}

ScriptFile ScriptFile::load(const std::filesystem::path& file, int width, int height) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) throw Error(file.string() + ": is a folder, not a script file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw Error(file.string() + ": cannot be read");
    return parse(text.str(), file.string(), width, height);
}

}  // namespace huedrop::app
