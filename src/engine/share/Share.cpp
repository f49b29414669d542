/*
 * Holds the share folder and the on/off switch for the whole program; send checks the switch
 * before the platform's hand does the work.
 */
#include "engine/share/Share.h"

#include "engine/core/EventLog.h"

namespace engine {
namespace {
std::filesystem::path& folderSetting() {
    static std::filesystem::path folder;
    return folder;
}
bool enabled = true;
}  // namespace

void Share::setFolder(std::filesystem::path folder) { folderSetting() = std::move(folder); }
const std::filesystem::path& Share::folder() { return folderSetting(); }
void Share::setEnabled(bool on) { enabled = on; }

Share::Outcome Share::send(const Message& message) {
    // Emitted before the switch is looked at, so a refused share is marked too.
    EventLog::emit("share");
    if (!enabled) return {false, "Not while a play is played back"};
    return hand(message);
}

}  // namespace engine
