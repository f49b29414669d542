#include "engine/app/FrameLoop.h"

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ReplayRecorder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void FrameLoop::frame(double rawSeconds) {
    if (recorder) recorder->frame(rawSeconds, Screen::width(), Screen::height(), Input::current().fed());
    Clock& clock = Clock::current();
    clock.advance(rawSeconds);
    SceneManager& scenes = SceneManager::current();

    if (Scene* scene = scenes.activeScene()) {
        scene->runSetups();
        if (EventSystem* events = eventSystem(*scene)) events->process(Input::current());
        fixedSteps();
        scene->runSetups();
        scene->runUpdates();
        scene->runRoutines();
        scene->flushDestroyed();
    }
    const bool sceneChanged = scenes.applyPendingLoad();
    PrefStore& prefs = PrefStore::current();
    // Records wait for the end of their interval only while play goes on: a pause,
    // a lost focus (a hidden window or page) or another scene writes them now.
    if (sceneChanged || clock.timeScale() == 0 || Input::current().focusLost()) prefs.writeNow();
    prefs.endFrame();
    if (draw) draw();
}

EventSystem* FrameLoop::eventSystem(Scene& scene) {
    if (eventScene_ != &scene || !events_) {
        eventScene_ = &scene;
        EventSystem* found = scene.findComponent<EventSystem>();
        events_ = found ? found->handleAs(found) : Handle<EventSystem>();
    }
    return events_.get();
}

void FrameLoop::fixedSteps() {
    // No steps at all while the time scale is 0: the accumulator only grows with game time.
    accumulator_ += Clock::current().deltaTime();
    constexpr double step = Clock::fixedDeltaTime;
    constexpr double tolerance = 1e-9;
    PhysicsWorld& world = PhysicsWorld::current();
    while (accumulator_ + tolerance >= step) {
        accumulator_ -= step;
        Scene* scene = SceneManager::current().activeScene();
        if (!scene) break;
        scene->runFixedUpdates();
        auto contacts = world.step(step);
        ++physicsSteps_;
        for (auto& c : contacts) {
            GameObject* a = c.a.get();
            GameObject* b = c.b.get();
            if (a && b) scene->dispatchCollision(*a, *b);
        }
        // Objects made inside the contact events get their set-up before the next step.
        scene->runSetups();
    }
}

}  // namespace engine
