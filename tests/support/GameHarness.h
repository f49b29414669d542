#pragma once

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace huedrop::test {

/// Runs the game headless for a test: a fresh engine with a seed, the game's
/// scenes registered, frames stepped with a fixed frame time, pointer and back
/// key fed frame by frame, and the event log captured.
class GameHarness {
public:
    struct Options {
        std::uint64_t seed = 1;
        std::optional<std::filesystem::path> prefs;  // none: records in memory only
        int width = 540;
        int height = 960;
        double frameTime = 1.0 / 60.0;
    };

    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    /// Loads a scene at once (its set-up steps run), as the application does at start-up.
    void load(const std::string& sceneName);
    /// Makes a fresh parameter set for the level current and loads "Game" at once.
    void startLevel(const std::string& levelId);

    void frame();
    void frames(int count);
    /// Steps frames until this much real (unscaled) clock has passed.
    void seconds(double seconds);
    /// Steps frames until the condition holds; false if it did not within maxSeconds.
    bool runUntil(const std::function<bool()>& condition, double maxSeconds);

    /// The pointer goes down at (x, y) in the next frame and up in the one after. y < 0: the middle.
    void tap(float x, float y = -1);
    /// Press in the next frame, held for `frames` frames, then released.
    void hold(float x, float y, int frames);
    /// The back key in the next frame.
    void back();
    /// A key that moves the interface's focus (Tab, an arrow) in the next frame.
    void navigate(engine::Input::Navigation to);
    /// Enter in the next frame.
    void enter();
    /// A key with no role of its own in the next frame.
    void key();
    /// Feeds the next frame's input by hand: several pointers at once, in any order.
    void feed(std::function<void(engine::Input&)> input);
    /// Press and release at the centre of the interface control at that object path.
    void click(const std::string& path);

    engine::Scene& scene() const;
    /// An object by path from a root ("Columns/0") or, failing that, by name among active objects.
    engine::GameObject& object(const std::string& nameOrPath) const;
    template <class T>
    T& component(const std::string& nameOrPath) const {
        return object(nameOrPath).requireComponent<T>();
    }

    /// Every event of the log so far, and those of one kind.
    const std::vector<nlohmann::json>& events() const { return events_; }
    std::vector<nlohmann::json> events(const std::string& kind) const;
    int errorCount() const { return int(events("error").size()); }
    double frameTime() const { return options_.frameTime; }

private:
    struct Action {
        enum Kind { Press, Release, Back, Navigate, Submit, Key, Feed } kind;
        float x, y;
        engine::Input::Navigation to = engine::Input::Navigation::None;
        std::function<void(engine::Input&)> feed = {};
    };
    Options options_;
    std::deque<std::vector<Action>> pending_;  // actions of the coming frames, one entry per frame
    std::vector<nlohmann::json> events_;
    void queue(std::size_t frameOffset, Action action);
};

}  // namespace huedrop::test
