#include "engine/core/Parse.h"

#include <charconv>
#include <cxxabi.h>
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

bool parseDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
#if defined(__cpp_lib_to_chars)
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
#else
    // libc++ 13 (emscripten) reads only integers with from_chars. A stream in the
    // classic locale reads the same decimal forms whatever locale the process has.
    if (text.front() == '+' || text.front() == ' ' || text.front() == '\t') return false;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> std::noskipws >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
#endif
    out = value;
    return true;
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
