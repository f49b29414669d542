#include "app/HeadlessRunner.h"

#include "app/RunSession.h"
#include "engine/app/Engine.h"
#include "engine/app/Window.h"
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"

#include <cstdio>
#include <exception>

namespace huedrop::app {

int HeadlessRunner::run(const RunOptions& options, std::optional<ScriptFile> script) {
    RunSession session(options, std::move(script));
    std::vector<std::string> errors;
    try {
        session.begin();
        const double frameTime = 1.0 / options.fps;
        engine::Input& input = engine::Input::current();
        while (!session.shouldStop()) {
            input.beginFrame();
            session.feed(input, engine::Time::realtimeSinceStartup() + frameTime);
            engine::Engine::loop().frame(frameTime);
        }
    } catch (const std::exception& e) {
        errors.emplace_back(e.what());
        engine::EventLog::emit("error", {{"message", e.what()}});
    }
    const RunSession::Screenshot screenshot = [&](const std::filesystem::path& file, std::string* error) {
        return engine::renderSceneToPng(options.width, options.height, file, error);
    };
    session.finish(screenshot, errors);
    for (const std::string& e : errors) std::fprintf(stderr, "huedrop: %s\n", e.c_str());
    return errors.empty() ? 0 : 1;
}

}  // namespace huedrop::app
