#pragma once

#include <optional>
#include <string>

namespace engine {

/// A play watched again: the game asks for one, the runner takes it between
/// frames and plays it in place of the player's, the player's own hands only
/// on the watching controls (pause, speed, leave), which the game draws.
class Watching {
public:
    /// Asks for this replay's text to be watched from the next frame on.
    static void request(std::string replayText);
    /// The replay asked for, once; none when there is no request.
    static std::optional<std::string> takeRequest();

    /// A watched play is under way (the scenes add the controls).
    static bool active() { return active_; }
    static bool paused() { return paused_; }
    /// Watched frames a frame of the display: 1 or 2.
    static int speed() { return speed_; }

    /// Kept by the runner.
    static void setActive(bool active);
    static void setPaused(bool paused) { paused_ = paused; }
    static void setSpeed(int speed) { speed_ = speed == 2 ? 2 : 1; }

private:
    static inline bool active_ = false, paused_ = false;
    static inline int speed_ = 1;
    static inline std::optional<std::string> request_;
};

}  // namespace engine
