#pragma once

namespace engine {
class Input;
}

namespace huedrop::app {

/// Tells when a windowed frame would show the same picture as the last one:
/// the game is paused (nothing moves on game time) and the pointer and keys
/// have been left alone for half a second (the last real-time fades are over).
/// Such a frame is not drawn again; on software GL each draw costs most of a core.
class StillScreen {
public:
    static constexpr int settleFrames = 30;

    /// Call once per frame, after it ran; true when it need not be drawn.
    bool unchanged(double timeScale, const engine::Input& input);

private:
    int stillFrames_ = 0;
};

}  // namespace huedrop::app
