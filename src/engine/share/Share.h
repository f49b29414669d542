#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// Hands a result to the player's friends the way the platform does: the page's
/// share sheet where it has one, else its clipboard, with a link that opens
/// the page at query; the desktop copies the text and writes the replay file.
/// Either way a "share" event marks it, the same on every platform, so that a
/// play shared on one replays to the same log on another.
class Share {
public:
    struct Message {
        std::string text;      // the lines about the result
        std::string query;     // what the page's address carries to open it ("replay=..."), may be empty
        std::string fileName;  // the replay's file name, letters, digits, '-', '_' and '.'
        std::string fileText;  // the replay itself; nothing is written when empty
    };
    struct Outcome {
        bool ok = false;
        std::string said;  // one line for the player: what was done, or why not
    };

    static Outcome send(const Message& message);
    /// Whether a share carries a link (the page's); the desktop's carries the replay as a file.
    static bool sendsLinks();
    /// Off while a play is played back: its Share presses are its player's, not this one's.
    static void setEnabled(bool enabled);
    /// Where the desktop writes shared replays; unset, nothing is written.
    static void setFolder(std::filesystem::path folder);
    static const std::filesystem::path& folder();

private:
    /// The platform's part of send.
    static Outcome hand(const Message& message);
};

}  // namespace engine
