#include "app/WindowRunner.h"

#include "app/RunSession.h"
#include "engine/app/Engine.h"
#include "engine/app/Window.h"
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"

#include <cstdio>
#include <exception>

namespace huedrop::app {

int WindowRunner::run(const RunOptions& options, std::optional<ScriptFile> script) {
    engine::Window::Options windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    std::string why = "unknown cause";
    // The window comes first: when it cannot open, nothing has run and nothing is written.
    std::unique_ptr<engine::Window> window = engine::Window::open(windowOptions, &why);
    if (!window) {
        std::fprintf(stderr, "huedrop: the window cannot open: %s (try --headless)\n", why.c_str());
        return 1;
    }

    RunSession session(options, std::move(script));
    std::vector<std::string> errors;
    try {
        session.begin();
        engine::Engine::loop().draw = [&] { window->present(); };
        engine::Input& input = engine::Input::current();
        while (!session.shouldStop()) {
            if (!window->pollEvents()) break;  // the platform closed the window
            const double frameTime = window->frameSeconds();
            session.feed(input, engine::Time::realtimeSinceStartup() + frameTime);
            engine::Engine::loop().frame(frameTime);
            session.flushEvents();
        }
    } catch (const std::exception& e) {
        errors.emplace_back(e.what());
        engine::EventLog::emit("error", {{"message", e.what()}});
    }
    const RunSession::Screenshot screenshot = [&](const std::filesystem::path& file, std::string* error) {
        return window->saveScreenshot(file, error);
    };
    session.finish(screenshot, errors);
    engine::Engine::loop().draw = nullptr;
    for (const std::string& e : errors) std::fprintf(stderr, "huedrop: %s\n", e.c_str());
    return errors.empty() ? 0 : 1;
}

}  // namespace huedrop::app
