/*
 * Keeps one process-wide quit flag; repeated quit() calls emit a single "quit" event until
 * resetQuit() clears it.
 */
#include "engine/core/Application.h"

#include "engine/core/EventLog.h"

namespace engine {
namespace {
bool quitFlag = false;
}

void Application::quit() {
    if (!quitFlag) EventLog::emit("quit");
    quitFlag = true;
}
bool Application::quitRequested() { return quitFlag; }
void Application::resetQuit() { quitFlag = false; }

}  // namespace engine
