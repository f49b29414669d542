#include "app/RunSession.h"

#include "app/SceneDump.h"
#include "engine/app/Engine.h"
#include "engine/app/StopSignals.h"
#include "engine/core/Application.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "scenes/Scenes.h"
#include "shell/DailyChallenge.h"
#include "shell/FirstPlay.h"
#include "shell/GameManager.h"

#include <cstdio>
#include <exception>

namespace huedrop::app {
namespace {
constexpr double clockTolerance = 1e-9;
}

RunSession::RunSession(RunOptions options, std::optional<ScriptFile> script, Listener listener)
    : options_(std::move(options)), listener_(std::move(listener)) {
    if (script) script_.emplace(std::move(*script));
    if (options_.bot) bot_ = std::make_unique<Bot>();
}

RunSession::~RunSession() {
    if (!finished_) {
        std::vector<std::string> ignored;
        finish(nullptr, ignored);
    }
}

void RunSession::begin(const std::function<void()>& beforeFirstScene) {
    engine::Engine::Options engineOptions;
    engineOptions.seed = options_.seed;
    engineOptions.prefs = options_.prefs;
    engineOptions.screenWidth = options_.width;
    engineOptions.screenHeight = options_.height;
    startFreshGame(engineOptions);
    // Only a person meets the first-play guide: headless runs, a level given at the start,
    // replays and the built-in player keep every timing of play as it was.
    FirstPlay::guideAllowed = !options_.headless && !options_.level && !options_.daily && !script_ && !bot_;

    // Standard output that carries JSON must carry nothing else: the game's
    // log lines reach it as "log" events, and errors still go to stderr.
    const bool stdoutTaken = options_.events == std::optional<std::string>("-") || options_.dump == std::optional<std::string>("-");
    engine::Log::setQuiet(stdoutTaken);
    engine::Log::setErrorObserver(stdoutTaken ? [](const std::string& text) { std::fprintf(stderr, "error: %s\n", text.c_str()); }
                                              : std::function<void(const std::string&)>());
    if (options_.events || options_.until || listener_)
        log_ = std::make_unique<EventLogWriter>(options_.events, [this](const nlohmann::json& line) { onEvent(line); });

    if (beforeFirstScene) beforeFirstScene();
    auto& scenes = engine::SceneManager::current();
    if (options_.level) {
        GameManager::levelParameters = GameManager::buildLevelParameters(*options_.level);
        scenes.loadScene("Game");
    } else if (const auto day = options_.daily ? engine::CivilDate::parse(*options_.daily) : std::nullopt) {
        GameManager::levelParameters = DailyChallenge::parameters(*day);
        scenes.loadScene("Game");
    } else {
        scenes.loadScene("Main");
    }
    scenes.applyPendingLoad();
}

void RunSession::onEvent(const nlohmann::json& line) {
    if (options_.until && !untilSeen_) {
        const std::string event = line.value("event", "");
        const std::string& until = *options_.until;
        if (until.rfind("scene:", 0) == 0) untilSeen_ = event == "scene" && line.value("name", "") == until.substr(6);
        else untilSeen_ = event == until;
    }
    if (listener_) listener_(line);
}

void RunSession::feed(engine::Input& input, double frameTime) {
    if (script_) script_->feed(input, frameTime);
    if (bot_) bot_->feed(input);
}

std::string RunSession::stopReason() const {
    if (engine::StopSignals::caught()) return "signal";
    if (untilSeen_) return "until";
    if (engine::Application::quitRequested()) return "quit";
    if (options_.frames && engine::Time::frameCount() >= *options_.frames) return "frames";
    if (auto limit = options_.secondsLimit(); limit && engine::Time::realtimeSinceStartup() + clockTolerance >= *limit) return "seconds";
    return "";
}

void RunSession::runHeadless(int fps) {
    const double frameTime = 1.0 / fps;
    engine::Input& input = engine::Input::current();
    while (!shouldStop()) {
        input.beginFrame();
        feed(input, engine::Time::realtimeSinceStartup() + frameTime);
        engine::Engine::loop().frame(frameTime);
    }
}

bool RunSession::flushEvents() { return !log_ || log_->flush(nullptr); }

bool RunSession::shouldStop() const { return !stopReason().empty(); }

int RunSession::exitStatus(const std::vector<std::string>& errors) const {
    if (!errors.empty()) return 1;
    if (const int signal = engine::StopSignals::caught()) return engine::StopSignals::exitStatus(signal);
    return 0;
}

bool RunSession::finish(const Screenshot& screenshot, std::vector<std::string>& errors) {
    if (finished_) return errors.empty();
    finished_ = true;
    const std::size_t before = errors.size();
    if (options_.until && !untilSeen_ && options_.limitIsDefault() && stopReason() == "seconds") {
        // Exit status 0 would read as "the event came"; a script waiting on it must know.
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", RunOptions::defaultHeadlessSeconds);
        const std::string message = "--until " + *options_.until + ": the event never came; the run stopped at the limit of " +
                                    limit + " seconds of clock (--seconds or --frames set another)";
        engine::EventLog::emit("error", {{"message", message}});
        errors.push_back(message);
    }
    if (options_.dump) {
        try {
            SceneDump::write(SceneDump::capture(), *options_.dump);
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
        }
    }
    if (options_.screenshot) {
        std::string why = "screenshots are not available here";
        if (!screenshot || !screenshot(*options_.screenshot, &why))
            errors.push_back("--screenshot: " + options_.screenshot->string() + " was not saved: " + why);
    }
    std::string why;
    if (log_ && !log_->flush(&why)) errors.push_back(why);
    engine::Engine::shutdown();
    if (options_.prefs && engine::PrefStore::current().path() == *options_.prefs && !engine::PrefStore::current().flush())
        errors.push_back("--prefs: the records could not be written to " + options_.prefs->string());
    log_.reset();
    engine::Log::setErrorObserver(nullptr);
    engine::Log::setQuiet(false);
    return errors.size() == before;
}

}  // namespace huedrop::app
