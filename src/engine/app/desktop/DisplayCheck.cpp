/*
 * Tells from environment variables alone, without trying a connection, why a window would go
 * unseen; nullopt means no objection.
 */
#include "engine/app/DisplayCheck.h"

#include <cstdlib>

namespace engine {

namespace {
bool set(const char* name) {
    const char* value = std::getenv(name);
    // A variable set but empty counts as unset.
    return value && *value;
}
}  // namespace

std::optional<std::string> DisplayCheck::unseenWindow() {
    // An explicitly chosen SDL driver passes even without a display, as offscreen needs none.
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) return std::nullopt;
    return std::string("there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set); play in a desktop session, "
                       "under Xvfb (xvfb-run huedrop), or run without a window with --headless");
}

}  // namespace engine
