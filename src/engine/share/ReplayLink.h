#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// A replay's text carried in a link: raw deflate, then base64url (no padding),
/// so it fits a URL's query as it is. Decoding takes any text and either gives
/// at most maxTextBytes of replay text or throws Error saying what is wrong.
class ReplayLink {
public:
    /// Longer links are refused before any decoding (a browser's address holds about this much).
    static constexpr std::size_t maxLinkChars = 64u << 10;
    /// The most text a link may unpack to: a kept best's largest size.
    static constexpr std::size_t maxTextBytes = 1u << 20;

    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    static std::string encode(std::string_view text);
    static std::string decode(std::string_view link);
};

}  // namespace engine
