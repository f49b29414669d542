#pragma once

#include <cstddef>
#include <string>

namespace huedrop {

/// What a shared result's link opens: the replay itself while its link stays a
/// length every browser, messenger and server takes; else the level (or the
/// day's challenge), with a line for the player and the friend saying why.
class ShareQuery {
public:
    /// The longest query a share carries: the least request line HTTP asks every
    /// party to take is 8000 octets (RFC 9110), and the page's own address needs room too.
    static constexpr std::size_t safeLinkChars = 7000;

    struct Choice {
        std::string query;  // "replay=...", "level=GGLL" or "daily=YYYY-MM-DD"
        std::string note;   // empty, or why the link does not carry the replay
    };

    /// replay: the play's replay text (empty when it grew past what a replay may be);
    /// day: a day's challenge, which always invites to the day rather than to the replay.
    static Choice choose(const std::string& replay, const std::string& level, const std::string& day);
};

}  // namespace huedrop
