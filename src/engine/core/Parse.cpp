#include "engine/core/Parse.h"

#include <charconv>
#include <cxxabi.h>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace engine {

int parseInt(std::string_view text) {
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (!text.empty() && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc() || ptr != last || first == last)
        throw std::invalid_argument("not a decimal integer: \"" + std::string(text) + "\"");
    return value;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The shape of a decimal number, checked here so that the stream below sees
// nothing it might read another way (hex, "inf", a locale's separators).
bool isDecimalNumber(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        std::size_t exponent = 0;
        while (i < t.size() && isDigit(t[i])) ++i, ++exponent;
        if (exponent == 0) return false;
    }
    return i == t.size();
}

}  // namespace

double parseDouble(std::string_view text) {
    const std::string shown = "\"" + std::string(text.substr(0, 40)) + (text.size() > 40 ? "...\"" : "\"");
    if (!isDecimalNumber(text)) throw std::invalid_argument(shown + " is not a decimal number");
    // Floating-point from_chars is missing from some standard libraries (the web
    // build's); a stream in the classic locale reads the same correctly rounded value.
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (in.fail() || !std::isfinite(value)) throw std::invalid_argument(shown + " is too large a number");
    return value;
}

bool parseDouble(std::string_view text, double& out) {
    try {
        out = parseDouble(text);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

std::string format00(int value) {
    if (value >= 0 && value < 10) return "0" + std::to_string(value);
    if (value < 0 && value > -10) return "-0" + std::to_string(-value);
    return std::to_string(value);
}

std::string demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && out) ? out.get() : mangled;
    // Namespaces add noise to error lines; the class name is what a reader looks for.
    if (auto colon = name.rfind("::"); colon != std::string::npos && name.find('<') == std::string::npos)
        name = name.substr(colon + 2);
    return name;
}

}  // namespace engine
