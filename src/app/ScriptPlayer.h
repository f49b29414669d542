#pragma once

#include "app/ScriptFile.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/input/Input.h"

namespace engine {
class GameObject;
class Input;
class Scene;
}  // namespace engine

namespace huedrop::app {

/// Plays a replay script into the engine's input, frame by frame. A pointer
/// gesture (tap, click, swipe) takes its own frames; gestures of one time are
/// fingers of their own, pressed together in one frame (a two-thumb play
/// replays as it was played). Gestures that fall due while others are still
/// under way start in the first frame the pointers are free.
class ScriptPlayer {
public:
    /// Frames a swipe takes from press to release.
    static constexpr int swipeFrames = 6;

    explicit ScriptPlayer(ScriptFile script);

    /// Feeds the actions due by frameTime (the real clock of the coming frame).
    /// Throws ScriptFile::Error ("FILE:LINE: ...") for a click or swipe whose
    /// control is not in the current scene.
    void feed(engine::Input& input, double frameTime);
    /// The object a click path names: a path from a root, or the end of one
    /// ("Theme 1/Level 1"), a shown object before a hidden one; nullptr when none.
    static engine::GameObject* findControl(const engine::Scene& scene, const std::string& path);
    /// Every action has been fed.
    bool finished() const;

private:
    struct Step {
        enum class Kind { Press, Move, Release } kind;
        glm::vec2 at;
    };
    struct Gesture {
        engine::Input::PointerId pointer;
        std::deque<Step> steps;
    };
    Gesture begin(const ScriptFile::Action& action, engine::Input::PointerId pointer);
    [[noreturn]] void fail(const ScriptFile::Action& action, const std::string& why) const;

    ScriptFile script_;
    std::size_t next_ = 0;
    std::deque<const ScriptFile::Action*> waiting_;  // due pointer actions, in order
    std::vector<Gesture> gestures_;                  // the rest of the gestures under way
};

}  // namespace huedrop::app
