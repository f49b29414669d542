#include "engine/app/Engine.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"

namespace engine {

FrameLoop& Engine::loop() {
    static FrameLoop frameLoop;
    return frameLoop;
}

void Engine::start(const Options& options) {
    SceneManager::current().unload();
    Clock::current().reset();
    Input::current().reset();
    Application::resetQuit();
    loop().reset();
    PhysicsWorld::current().setGravity({0.0f, -9.81f, 0.0f});
    Screen::setSize(options.screenWidth, options.screenHeight);
    Screen::setPixelRatio(1.0f);
    // A watched play or the menu after it starts over on the same phone.
    Screen::setHandheld(Screen::deviceHandheld());
    if (options.seed) Random::seed(*options.seed);
    else Random::seedFromClock();
    PrefStore::current().close();
    PrefStore::current().setKeyRules(options.records);
    // Paced on the engine's real clock: a window's is the wall's, a headless run's its own steady one.
    PrefStore::current().setWritePacing(
        PrefWritePacing(PrefWritePacing::defaultInterval, [] { return Clock::current().realtimeSinceStartup(); }));
    if (options.prefs) PrefStore::current().open(*options.prefs);
}

void Engine::shutdown() {
    SceneManager::current().unload();
    // Flushed after the unload, so a record changed during it is included.
    PrefStore::current().flush();
}

}  // namespace engine
