#pragma once

#include "app/ScriptFile.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <deque>

namespace engine {
class GameObject;
class Input;
class Scene;
}  // namespace engine

namespace huedrop::app {

/// Plays a replay script into the engine's input, frame by frame. A pointer
/// gesture (tap, click, swipe) takes its own frames; one that falls due while
/// another is still under way starts in the first frame the pointer is free.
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
    void begin(const ScriptFile::Action& action);
    [[noreturn]] void fail(const ScriptFile::Action& action, const std::string& why) const;

    ScriptFile script_;
    std::size_t next_ = 0;
    std::deque<const ScriptFile::Action*> waiting_;  // due pointer actions, in order
    std::deque<Step> gesture_;                       // the rest of the gesture under way
};

}  // namespace huedrop::app
