#include "engine/core/OutputFile.h"
#include "engine/share/Share.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <system_error>

namespace engine {
namespace {
bool safeName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
    return true;
}

// The replay as a file of its own, so that `huedrop --replay` or a page can open it.
std::string writeReplay(const Share::Message& message, std::string* why) {
    if (message.fileText.empty()) return "";
    if (Share::folder().empty()) {
        *why = "no folder for shared replays";
        return "";
    }
    if (!safeName(message.fileName)) {
        *why = "the file name \"" + message.fileName + "\" is not a plain name";
        return "";
    }
    std::error_code error;
    std::filesystem::create_directories(Share::folder(), error);
    const std::filesystem::path file = Share::folder() / message.fileName;
    std::FILE* out = OutputFile::open(file, why);
    if (!out) return "";
    const bool whole = std::fwrite(message.fileText.data(), 1, message.fileText.size(), out) == message.fileText.size();
    if (std::fclose(out) != 0 || !whole) {
        *why = file.string() + " could not be written whole";
        return "";
    }
    return file.string();
}
}  // namespace

bool Share::sendsLinks() { return false; }

Share::Outcome Share::hand(const Message& message) {
    std::string why;
    const std::string file = writeReplay(message, &why);
    std::string text = message.text;
    if (!file.empty()) text += "Replay: " + file + "\n";
    // Without a window (headless) SDL has no clipboard: the file and the log still carry it.
    const bool copied = SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) == 0;
    Outcome outcome;
    outcome.ok = copied || !file.empty();
    if (copied && !file.empty()) outcome.said = "Copied. Replay saved to " + file;
    else if (copied) outcome.said = "Copied to the clipboard";
    else if (!file.empty()) outcome.said = "Replay saved to " + file;
    else outcome.said = "Nothing could be shared";
    // On the screen, not in the log: the log stays the play's own, wherever it is played back.
    if (!why.empty()) outcome.said += " (the replay was not saved: " + why + ")";
    return outcome;
}

}  // namespace engine
