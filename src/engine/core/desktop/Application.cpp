#include "engine/core/Application.h"

namespace engine {

// A closed window leaves the player on their desktop.
bool Application::canQuit() { return true; }

}  // namespace engine
