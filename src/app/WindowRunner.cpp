#include "app/WindowRunner.h"

#include "app/RunSession.h"
#include "engine/app/Engine.h"
#include "engine/app/FrameTicks.h"
#include "engine/app/MainLoop.h"
#include "engine/app/StopSignals.h"
#include "engine/app/Window.h"
#include "engine/core/EventLog.h"
#include "engine/core/Screen.h"
#include "engine/core/Tasks.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Clock.h"
#include "scenes/Art.h"

#include <cstdio>
#include <exception>
#include <memory>

namespace huedrop::app {
namespace {

// What a windowed run holds between its frames. The platform's main loop calls
// step() once a frame; on the web that happens after run() has returned, so
// nothing a frame needs may live on run()'s stack.
struct WindowRun {
    std::unique_ptr<engine::Window> window;
    RunSession session;
    std::vector<std::string> errors;
    int status = 0;
    bool soundsStarted = false;
    engine::FrameTicks ticks;
    engine::Input ignored;

    WindowRun(std::unique_ptr<engine::Window> w, const RunOptions& options, std::optional<ScriptFile> script,
              RunSession::Listener listener, std::optional<engine::Replay> replay)
        : window(std::move(w)), session(options, std::move(script), std::move(listener)) {
        if (replay) session.playBack(std::move(*replay));
    }

    bool begin() {
        try {
            // The engine starts on the size asked for; the first scene is laid out on the
            // drawable the window really has (a high-DPI screen, a page's canvas at its
            // device pixels, a window the system made larger than asked).
            session.begin([this] { engine::Screen::setSize(window->drawableWidth(), window->drawableHeight()); });
            window->prime();
            engine::Engine::loop().draw = [this] { window->present(); };
            return true;
        } catch (const std::exception& e) {
            fail(e);
            return false;
        }
    }

    bool step() {
        try {
            if (session.shouldStop()) return false;
            if (session.playingBack()) return playBackFrame();
            if (session.takeWatchRequest() || session.watching()) return watchFrame();
            if (!window->pollEvents()) return false;  // the platform closed the window
            // In whole ticks: a play's replay keeps a steady display's frames as one count.
            const double frameTime = ticks.next(window->frameSeconds());
            session.feed(engine::Input::current(), engine::Time::realtimeSinceStartup() + frameTime);
            engine::Engine::loop().frame(frameTime);
            // Once the first frame is on screen, the sounds a level needs (the music
            // above all) are made beside the menu, not in the frame that opens the level.
            if (!soundsStarted) {
                soundsStarted = true;
                huedrop::art::makeSoundsAhead();
            }
            session.flushEvents();
            return true;
        } catch (const std::exception& e) {
            fail(e);
            return false;
        }
    }

    // The replay's frame, not the player's: the window's events go to a scratch input.
    bool playBackFrame() {
        if (!window->pollEvents(&ignored)) return false;
        double seconds = 0;
        if (!session.nextReplayFrame(engine::Input::current(), &seconds)) return session.leavePlayBack();
        engine::Engine::loop().frame(seconds);
        session.flushEvents();
        return true;
    }

    // A watched play: the player's hands only on its controls; paused, the picture stays.
    bool watchFrame() {
        if (!window->pollEvents(&ignored)) return false;
        if (!session.watchFrame(ignored)) window->present();
        session.flushEvents();
        return true;
    }

    void finish() {
        const RunSession::Screenshot screenshot = [this](const std::filesystem::path& file, std::string* error) {
            return window->saveScreenshot(file, error);
        };
        session.finish(screenshot, errors);
        engine::Engine::loop().draw = nullptr;
        for (const std::string& e : errors) std::fprintf(stderr, "huedrop: %s\n", e.c_str());
        status = session.exitStatus(errors);
    }

    void fail(const std::exception& e) {
        errors.emplace_back(e.what());
        engine::EventLog::emit("error", {{"message", e.what()}});
    }
};

}  // namespace

int WindowRunner::run(const RunOptions& options, std::optional<ScriptFile> script, RunSession::Listener listener,
                      std::optional<engine::Replay> replay) {
    // Before the window, which would otherwise take a signal for a close. (On the
    // web, where this returns before the frames, no such signal comes.)
    const engine::StopSignals stopSignals;
    engine::Window::Options windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    std::string why = "unknown cause";
    // Neither the pictures nor the physics world (Bullet's pools, a few ms) need
    // the window: one worker paints (and one the menu's decorations) and another
    // makes the world while the window and its GL context open, which leaves the
    // rest of the cores to those.
    huedrop::art::paintAhead(1, !options.level);
    const auto physics = engine::Tasks::start([] { engine::PhysicsWorld::current(); });
    // The window comes first: when it cannot open, nothing has run and nothing is written.
    std::unique_ptr<engine::Window> window = engine::Window::open(windowOptions, &why);
    if (!window) {
        const char* hint = why.find("--headless") == std::string::npos ? " (try --headless)" : "";
        std::fprintf(stderr, "huedrop: the window cannot open: %s%s\n", why.c_str(), hint);
        return 1;
    }

    auto run = std::make_shared<WindowRun>(std::move(window), options, std::move(script), std::move(listener), std::move(replay));
    const bool started = run->begin();
    engine::MainLoop::run([run, started] { return started && run->step(); }, [run] { run->finish(); });
    return run->status;
}

}  // namespace huedrop::app
