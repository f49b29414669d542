/*
 * Turns script actions into pointer and back events, feeding each gesture at most one step a
 * frame. A call of feed first moves on the gestures under way, then takes due actions from the
 * script into a waiting queue, and begins the next waiting group only if no gesture was under way
 * at its start. Targets are looked up as a gesture begins, so clicks and swipes use the scene and
 * layout of that frame. The queue holds pointers into the script's action list, which must
 * therefore stay unchanged and in place.
 */
#include "app/ScriptPlayer.h"

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"

namespace huedrop::app {
namespace {
// The clock is a sum of frame times; allow for its rounding when an action is due "at" a frame.
constexpr double dueTolerance = 1e-9;
}  // namespace

engine::GameObject* ScriptPlayer::findControl(const engine::Scene& scene, const std::string& path) {
    if (engine::GameObject* exact = scene.findPath(path)) return exact;
    // A path may leave out the objects above it ("Theme 1/Level 1" for
    // "Canvas/Scroll-Snap/Theme 1/Level 1"); a shown control wins over a hidden one.
    const std::string tail = "/" + path;
    engine::GameObject* hidden = nullptr;
    for (engine::GameObject* o : scene.objects()) {
        if (o->destroyed()) continue;
        const std::string full = o->path();
        // The slash in tail makes a match start at a whole name: "Level 1" fits "Theme 1/Level 1"
        // but not "Theme 1/Bonus Level 1". Shorter paths are ruled out first, as the subtraction
        // would wrap below zero for them.
        if (full.size() < tail.size() || full.compare(full.size() - tail.size(), tail.size(), tail) != 0) continue;
        if (o->activeInHierarchy()) return o;
        if (!hidden) hidden = o;
    }
    return hidden;
}

ScriptPlayer::ScriptPlayer(ScriptFile script) : script_(std::move(script)) {}

// Taking the last action is not enough: its gesture may still wait or owe its release.
bool ScriptPlayer::finished() const { return next_ >= script_.actions().size() && waiting_.empty() && gestures_.empty(); }

void ScriptPlayer::fail(const ScriptFile::Action& action, const std::string& why) const {
    throw ScriptFile::Error(script_.fileName() + ":" + std::to_string(action.line) + ": " + why);
}

ScriptPlayer::Gesture ScriptPlayer::begin(const ScriptFile::Action& action, engine::Input::PointerId pointer) {
    using Kind = Step::Kind;
    std::deque<Step> steps;
    engine::Scene* scene = engine::SceneManager::current().activeScene();
    const std::string sceneName = scene ? "\"" + scene->name() + "\"" : "(none loaded)";
    switch (action.kind) {
        case ScriptFile::Action::Kind::Tap: {
            const float y = action.y < 0 ? float(engine::Screen::height()) / 2 : action.y;
            steps = {{Kind::Press, {action.x, y}}, {Kind::Release, {action.x, y}}};
            break;
        }
        case ScriptFile::Action::Kind::Click: {
            engine::GameObject* object = scene ? findControl(*scene, action.path) : nullptr;
            if (!object) fail(action, "click: no object \"" + action.path + "\" in scene " + sceneName);
            auto* rect = object->getComponent<engine::RectTransform>();
            if (!rect) fail(action, "click: \"" + action.path + "\" is not an interface control (it has no rectangle)");
            const glm::vec2 c = rect->screenRect().center();
            steps = {{Kind::Press, c}, {Kind::Release, c}};
            break;
        }
        case ScriptFile::Action::Kind::Swipe: {
            engine::ScrollSnap* carousel = scene ? scene->findComponent<engine::ScrollSnap>() : nullptr;
            if (!carousel) fail(action, "swipe: there is no carousel in scene " + sceneName);
            glm::vec2 from{float(engine::Screen::width()) / 2, float(engine::Screen::height()) / 2};
            if (auto* rect = carousel->gameObject().getComponent<engine::RectTransform>()) from = rect->screenRect().center();
            steps = {{Kind::Press, from}};
            // With a DX of 120 and six frames the moves lie 20, 40, 60, 80 and 100 pixels from the
            // start, and the release at 120.
            for (int i = 1; i < swipeFrames; ++i)
                steps.push_back({Kind::Move, from + glm::vec2(action.x * float(i) / swipeFrames, 0)});
            steps.push_back({Kind::Release, from + glm::vec2(action.x, 0)});
            break;
        }
        case ScriptFile::Action::Kind::Back: break;  // never waits for the pointer
    }
    return {pointer, std::move(steps)};
}

void ScriptPlayer::feed(engine::Input& input, double frameTime) {
    const auto step = [&](Gesture& gesture) {
        const Step& next = gesture.steps.front();
        switch (next.kind) {
            case Step::Kind::Press: input.press(next.at, gesture.pointer); break;
            case Step::Kind::Move: input.move(next.at, gesture.pointer); break;
            case Step::Kind::Release: input.release(next.at, gesture.pointer); break;
        }
        gesture.steps.pop_front();
    };
    // Noted before the steps: a gesture released in this frame still counts as busy, so a pointer
    // is not released and pressed again in one frame.
    const bool pointersBusy = !gestures_.empty();
    for (Gesture& gesture : gestures_) step(gesture);
    std::erase_if(gestures_, [](const Gesture& g) { return g.steps.empty(); });
    const auto& actions = script_.actions();
    while (next_ < actions.size() && actions[next_].seconds <= frameTime + dueTolerance) {
        const ScriptFile::Action& action = actions[next_++];
        // Back goes in at once, even past earlier gestures that still wait for the pointers.
        if (action.kind == ScriptFile::Action::Kind::Back) input.pressBack();
        else waiting_.push_back(&action);
    }
    if (pointersBusy || !gestures_.empty() || waiting_.empty()) return;
    // The gestures of the first time waiting start together, a pointer each, the first the mouse's.
    const double together = waiting_.front()->seconds;
    engine::Input::PointerId pointer = engine::Input::mouse;
    // Say taps at 2.0, 2.0 and 2.1 all wait: the first two are pressed together and released a
    // frame later, and the third is pressed the frame after that.
    while (!waiting_.empty() && waiting_.front()->seconds == together) {
        gestures_.push_back(begin(*waiting_.front(), pointer++));
        waiting_.pop_front();
    }
    // The whole group is built before its first press, so a control that cannot be found throws
    // with none of the group pressed.
    for (Gesture& gesture : gestures_) step(gesture);
    std::erase_if(gestures_, [](const Gesture& g) { return g.steps.empty(); });
}

}  // namespace huedrop::app
