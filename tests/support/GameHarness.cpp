/*
 * Sets up a fresh game for a test, turns the test's calls into input and steps the engine frame by
 * frame. The input calls only queue actions in pending_; frame() hands the front entry to Input
 * and then runs the engine loop, so nothing reaches the game until a frame is stepped. The other
 * stepping methods all advance through frame(). The engine, the scene manager, the event sink and
 * GameManager's statics are shared state, which the destructor clears for the next test.
 */
#include "support/GameHarness.h"

#include "engine/app/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "scenes/Scenes.h"
#include "shell/GameManager.h"

namespace huedrop::test {

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : options_(std::move(options)) {
    engine::Engine::Options engineOptions;
    engineOptions.seed = options_.seed;
    engineOptions.prefs = options_.prefs;
    engineOptions.screenWidth = options_.width;
    engineOptions.screenHeight = options_.height;
    startFreshGame(engineOptions);
    // The sink is set after the start, so events logged during startFreshGame do not reach
    // events_. It keeps the address of this harness.
    engine::EventLog::setSink([this](const nlohmann::json& line) { events_.push_back(line); });
}

GameHarness::~GameHarness() {
    // Taken off first: the sink writes to events_, and must be gone before the members are
    // destroyed.
    engine::EventLog::setSink(nullptr);
    engine::Engine::shutdown();
    engine::SceneManager::current().reset();
    GameManager::levelParameters.reset();
    GameManager::theme = 0;
}

void GameHarness::load(const std::string& sceneName) {
    auto& manager = engine::SceneManager::current();
    manager.loadScene(sceneName);
    // loadScene only asks for the change; applying it here makes the scene active before load
    // returns.
    manager.applyPendingLoad();
}

void GameHarness::startLevel(const std::string& levelId) {
    // Set before the load, so the level's parameters are current while "Game" sets itself up.
    GameManager::levelParameters = GameManager::buildLevelParameters(levelId);
    load("Game");
}

// Offset 0 is the next frame. Missing frames are filled with empty entries: with nothing pending,
// offset 2 makes three. Actions for one frame keep the order of their calls.
void GameHarness::queue(std::size_t frameOffset, Action action) {
    while (pending_.size() <= frameOffset) pending_.emplace_back();
    pending_[frameOffset].push_back(action);
}

void GameHarness::frame() {
    engine::Input& input = engine::Input::current();
    // Comes before the queued actions, so that they belong to the frame run below.
    input.beginFrame();
    if (!pending_.empty()) {
        // A feed callback should use the Input it is given and not queue actions on the harness,
        // which could grow the vector being walked here.
        for (const Action& a : pending_.front()) {
            switch (a.kind) {
                case Action::Press: input.press({a.x, a.y}); break;
                case Action::Release: input.release({a.x, a.y}); break;
                case Action::Back: input.pressBack(); break;
                case Action::Navigate: input.pressNavigation(a.to); break;
                case Action::Submit: input.pressSubmit(); break;
                case Action::Key: input.pressKey(); break;
                case Action::Feed: a.feed(input); break;
            }
        }
        pending_.pop_front();
    }
    engine::Engine::loop().frame(options_.frameTime);
}

void GameHarness::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void GameHarness::seconds(double s) {
    // The small allowance absorbs rounding in the summed frame times; without it, a sum just short
    // of s would cost an extra frame.
    const double end = engine::Clock::current().realtimeSinceStartup() + s - 1e-9;
    while (engine::Clock::current().realtimeSinceStartup() < end) frame();
}

bool GameHarness::runUntil(const std::function<bool()>& condition, double maxSeconds) {
    const double end = engine::Clock::current().realtimeSinceStartup() + maxSeconds;
    // The condition is asked before the time limit, so one that already holds steps no frame, and
    // one met in the last frame still counts.
    while (!condition()) {
        if (engine::Clock::current().realtimeSinceStartup() >= end) return false;
        frame();
    }
    return true;
}

void GameHarness::tap(float x, float y) { hold(x, y, 1); }

void GameHarness::hold(float x, float y, int heldFrames) {
    if (y < 0) y = float(engine::Screen::height()) / 2;
    queue(0, {Action::Press, x, y});
    // At least one frame lies between press and release, even for a count of 0. With a count of 3,
    // the press falls in the next frame and the release three frames later.
    queue(std::size_t(std::max(1, heldFrames)), {Action::Release, x, y});
}

void GameHarness::back() { queue(0, {Action::Back, 0, 0}); }

void GameHarness::navigate(engine::Input::Navigation to) { queue(0, {Action::Navigate, 0, 0, to}); }

void GameHarness::enter() { queue(0, {Action::Submit, 0, 0}); }

void GameHarness::feed(std::function<void(engine::Input&)> input) {
    queue(0, {Action::Feed, 0, 0, engine::Input::Navigation::None, std::move(input)});
}

void GameHarness::key() { queue(0, {Action::Key, 0, 0}); }

void GameHarness::click(const std::string& path) {
    auto& rect = component<engine::RectTransform>(path);
    // The centre is taken now, not when the press is fed, so a control that moves before the next
    // frame may be missed.
    glm::vec2 c = rect.screenRect().center();
    tap(c.x, c.y);
}

engine::Scene& GameHarness::scene() const {
    engine::Scene* s = engine::SceneManager::current().activeScene();
    if (!s) throw std::runtime_error("no scene is loaded");
    return *s;
}

engine::GameObject& GameHarness::object(const std::string& nameOrPath) const {
    if (engine::GameObject* o = scene().findPath(nameOrPath)) return *o;
    if (engine::GameObject* o = scene().find(nameOrPath)) return *o;
    throw std::runtime_error("no object \"" + nameOrPath + "\" in scene \"" + scene().name() + "\"");
}

std::vector<nlohmann::json> GameHarness::events(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    // The matches are copied, so the result stays valid while events_ grows.
    for (auto& e : events_)
        if (e.value("event", "") == kind) out.push_back(e);
    return out;
}

}  // namespace huedrop::test
