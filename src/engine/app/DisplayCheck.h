#pragma once

#include <optional>
#include <string>

namespace engine {

/// Whether a window can be shown to anyone before one is opened.
class DisplayCheck {
public:
    /// Why a window would be seen by no one, or nothing when it can be. On the
    /// desktop: neither DISPLAY nor WAYLAND_DISPLAY set, and no SDL_VIDEODRIVER
    /// chosen by hand (SDL would otherwise fall back to its offscreen driver and
    /// run a window no one sees until killed).
    static std::optional<std::string> unseenWindow();
};

}  // namespace engine
