#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Parses a whole string as a decimal int ("012" is 12). Throws std::invalid_argument
/// naming the text when it is empty, has other characters or does not fit in an int,
/// so that a behaviour step meeting bad data stops cleanly.
int parseInt(std::string_view text);

/// Parses a whole string as a finite decimal number: an optional '-', digits with
/// an optional fraction ("2.5", ".5", "5."), an optional exponent ("1e3"); never
/// "+", blanks, "inf", "nan" or hex. The same in every locale, correctly rounded.
/// Throws std::invalid_argument saying what was wrong with the text.
double parseDouble(std::string_view text);
/// The same without throwing: false (out untouched) for a text parseDouble refuses.
bool parseDouble(std::string_view text, double& out);

/// The "00" number format: at least two digits, zero-padded ("7" -> "07").
std::string format00(int value);

/// A readable name for a type (demangled), used in error lines.
std::string demangle(const char* mangled);

}  // namespace engine
