#include "app/RunSession.h"

#include "app/SceneDump.h"
#include "engine/app/Engine.h"
#include "engine/app/StopSignals.h"
#include "engine/app/Watching.h"
#include "app/ReplayStart.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/core/Application.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/ReplayText.h"
#include "engine/prefs/BestReplays.h"
#include "engine/share/Share.h"
#include "shell/LevelCatalogue.h"
#include "engine/prefs/PrefStore.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/CalendarClock.h"
#include "engine/time/Clock.h"
#include "engine/time/ReplayCalendarClock.h"
#include "scenes/Art.h"
#include "scenes/Scenes.h"
#include "shell/DailyChallenge.h"
#include "shell/FirstPlay.h"
#include "shell/GameManager.h"

#include <chrono>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string_view>

namespace huedrop::app {
namespace {
constexpr double clockTolerance = 1e-9;
// A display frame's share of the time that catches a watched replay up to its best play:
// most of a 60 Hz frame, so the page and the window stay responsive meanwhile.
constexpr std::chrono::milliseconds catchUpBudget{12};
// The note of a kept best: how many of the replay's frames came before its play's scene opened.
constexpr const char* playNote = "play";
#ifndef HUEDROP_BUILD_VERSION
#define HUEDROP_BUILD_VERSION "unknown"
#endif
}

RunSession::RunSession(RunOptions options, std::optional<ScriptFile> script, Listener listener)
    : options_(std::move(options)), listener_(std::move(listener)) {
    if (script) script_.emplace(std::move(*script));
    if (options_.bot) bot_ = std::make_unique<Bot>();
}

// A session dropped without finish(), for instance while an exception unwinds, still shuts the
// engine down and releases the log; its messages are lost.
RunSession::~RunSession() {
    if (!finished_) {
        std::vector<std::string> ignored;
        finish(nullptr, ignored);
    }
}

void RunSession::startEngine(const engine::Replay* from) {
    engine::Engine::Options engineOptions;
    engineOptions.seed = from ? std::optional<std::uint64_t>(from->seed) : options_.seed;
    // A play watched plays on its own records, in memory: the player's file is not opened.
    engineOptions.prefs = from && !replay_ ? std::nullopt : options_.prefs;
    engineOptions.screenWidth = from ? from->width : options_.width;
    engineOptions.screenHeight = from ? from->height : options_.height;
    startFreshGame(engineOptions);
    if (options_.headless && bot_) {
        // The bot plays an hour in about a second: paced on its own clock alone, the
        // records would be replaced hundreds of times a second, each a file synced to
        // disk. Counted on the wall's clock as well, a killed run still loses at most
        // the last two seconds of real time, and pauses and play ends still write at once.
        engine::PrefStore::current().setWritePacing(engine::PrefWritePacing::onBothClocks(
            engine::PrefWritePacing::defaultInterval, [] { return engine::Clock::current().realtimeSinceStartup(); }));
    }
    // Only a person meets the first-play guide: headless runs, a level given at the start,
    // replays and the built-in player keep every timing of play as it was.
    FirstPlay::guideAllowed = !options_.headless && !options_.level && !options_.daily && !script_ && !bot_ && !from;
    art::setPlayMusicHeard(!options_.headless);
    if (from) {
        // The play back starts as the play did: its records (before the log, which would
        // report them as new), and the guide if the player met it.
        for (const auto& [key, value] : from->records) engine::PrefStore::current().setInt(key, value);
        const auto guide = from->notes.find("guide");
        FirstPlay::guideAllowed = guide != from->notes.end() && guide->second == "1";
        if (const auto calendar = from->notes.find("calendar"); calendar != from->notes.end())
            if (const auto seconds = engine::ReplayCalendarClock::startOf(calendar->second)) {
                engine::CalendarClock::setCurrent(std::make_shared<engine::ReplayCalendarClock>(*seconds));
                calendarSet_ = true;
            }
    }
}

void RunSession::begin(const std::function<void()>& beforeFirstScene) {
    startEngine(replay_ ? &*replay_ : nullptr);

    // Standard output that carries JSON must carry nothing else: the game's
    // log lines reach it as "log" events, and errors still go to stderr.
    const bool stdoutTaken = options_.events == std::optional<std::string>("-") || options_.dump == std::optional<std::string>("-");
    engine::Log::setQuiet(stdoutTaken);
    engine::Log::setErrorObserver(stdoutTaken ? [](const std::string& text) { std::fprintf(stderr, "error: %s\n", text.c_str()); }
                                              : std::function<void(const std::string&)>());
    // Always: the score a replay keeps is read off the log.
    log_ = std::make_unique<EventLogWriter>(options_.events, [this](const nlohmann::json& line) { onEvent(line); });
    // With no log kept and no one listening, the run reads only these off it: the
    // lines of spawns, landings and breaks (most of a play's) are not made at all.
    if (!options_.events && !listener_) {
        std::vector<std::string> read{"score", "gameover", "record"};
        if (options_.until) read.push_back(options_.until->starts_with("scene:") ? "scene" : *options_.until);
        engine::EventLog::setInterest(std::move(read));
    }

    // Shared replays go beside the records; a run on no records file shares none to disk.
    engine::Share::setFolder(options_.prefs && !replay_ ? options_.prefs->parent_path() / "shared" : std::filesystem::path());
    engine::Share::setEnabled(!replay_);
    if (beforeFirstScene) beforeFirstScene();
    startRecording();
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

bool RunSession::takeWatchRequest() {
    std::optional<std::string> text = engine::Watching::takeRequest();
    if (!text || replay_ || watch_) return false;
    engine::Replay replay;
    RunOptions start;
    try {
        replay = engine::ReplayText::parse(*text, "the best's replay");
    } catch (const engine::ReplayText::Error& e) {
        engine::Log::warning(std::string("the play cannot be watched: ") + e.what());
        return false;
    }
    if (const std::string why = ReplayStart::apply(replay, "the best's replay", start); !why.empty()) {
        engine::Log::warning("the play cannot be watched: " + why);
        return false;
    }
    // What the player has is on disk before the engine starts over on the watched play's.
    engine::Engine::loop().recorder = nullptr;
    recorder_.stop();
    if (options_.prefs) engine::PrefStore::current().flush();
    engine::Engine::shutdown();
    // A kept best is the recording of its whole run: the menu and other plays come before it.
    watchSkip_ = 0;
    if (const auto from = replay.notes.find(playNote); from != replay.notes.end()) {
        const std::string& text = from->second;
        std::uint64_t frames = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), frames);
        if (r.ec == std::errc() && r.ptr == text.data() + text.size()) watchSkip_ = std::min(frames, replay.frameCount());
        else engine::Log::warning("the best's replay notes \"play " + text + "\", which is no frame count: it is watched from its start");
    }
    watch_ = std::move(replay);
    watchRun_ = 0;
    watchFrame_ = 0;
    watchPlayed_ = 0;
    startEngine(&*watch_);
    engine::Share::setEnabled(false);
    engine::Watching::setActive(true);
    auto& scenes = engine::SceneManager::current();
    if (start.level) {
        GameManager::levelParameters = GameManager::buildLevelParameters(*start.level);
        scenes.loadScene("Game");
    } else if (const auto day = start.daily ? engine::CivilDate::parse(*start.daily) : std::nullopt) {
        GameManager::levelParameters = DailyChallenge::parameters(*day);
        scenes.loadScene("Game");
    } else {
        scenes.loadScene("Main");
    }
    scenes.applyPendingLoad();
    return true;
}

void RunSession::leaveWatch() {
    if (!watch_) return;
    engine::Engine::shutdown();
    watch_.reset();
    engine::Watching::setActive(false);
    // The watched play's calendar gives way to the real one.
    if (calendarSet_) engine::CalendarClock::setCurrent(nullptr);
    calendarSet_ = false;
    // Back on the player's own records, read again from where they were left.
    startEngine(nullptr);
    FirstPlay::guideAllowed = false;
    engine::Share::setEnabled(true);
    startRecording(true);
    auto& scenes = engine::SceneManager::current();
    scenes.loadScene("Main");
    scenes.applyPendingLoad();
}

bool RunSession::watchFrame(const engine::Input& player) {
    if (!watch_) return false;
    for (const engine::Input::PointerEvent& press : player.presses()) {
        engine::Scene* scene = engine::SceneManager::current().activeScene();
        const auto hit = [&](const char* path) {
            const engine::GameObject* control = scene ? scene->findPath(path) : nullptr;
            return control && control->activeInHierarchy() && engine::RectTransform::rectOf(*control).contains(press.at);
        };
        if (hit("WatchControls/Leave")) {
            leaveWatch();
            return false;
        }
        if (hit("WatchControls/Pause")) engine::Watching::setPaused(!engine::Watching::paused());
        if (hit("WatchControls/Speed")) engine::Watching::setSpeed(engine::Watching::speed() == 2 ? 1 : 2);
        // The labels say what a press does next.
        const auto label = [&](const char* path, const char* text) {
            if (engine::GameObject* o = scene ? scene->findPath(path) : nullptr)
                if (auto* t = o->getComponent<engine::Text>()) t->text = text;
        };
        label("WatchControls/Pause/Label", engine::Watching::paused() ? "<b>PLAY</b>" : "<b>PAUSE</b>");
        label("WatchControls/Speed/Label", engine::Watching::speed() == 2 ? "<b>1\u00D7</b>" : "<b>2\u00D7</b>");
    }
    if (player.backPressed()) {
        leaveWatch();
        return false;
    }
    if (engine::Watching::paused()) return false;
    if (watchPlayed_ < watchSkip_) return catchUp();
    bool played = false;
    for (int i = 0; i < engine::Watching::speed(); ++i) {
        double seconds = 0;
        if (!nextReplayFrame(engine::Input::current(), &seconds)) {
            leaveWatch();
            return played;
        }
        ++watchPlayed_;
        engine::Engine::loop().frame(seconds);
        played = true;
    }
    return played;
}

bool RunSession::catchUp() {
    // Run as the original ran, so the best play starts as it did, but neither drawn
    // nor heard: the runner shows the latest picture once this display frame ends.
    auto& loop = engine::Engine::loop();
    // Drawn and heard again however this ends (a frame that throws ends the run, not the sound).
    struct Undrawn {
        engine::FrameLoop& loop;
        std::function<void()> draw;
        ~Undrawn() {
            engine::AudioSource::setSilenced(false);
            loop.draw = std::move(draw);
        }
    } undrawn{loop, std::exchange(loop.draw, nullptr)};
    engine::AudioSource::setSilenced(true);
    const auto until = std::chrono::steady_clock::now() + catchUpBudget;
    bool over = false;
    do {
        double seconds = 0;
        if (!nextReplayFrame(engine::Input::current(), &seconds)) {
            over = true;
            break;
        }
        ++watchPlayed_;
        loop.frame(seconds);
    } while (watchPlayed_ < watchSkip_ && std::chrono::steady_clock::now() < until);
    if (over) {
        leaveWatch();
        return false;
    }
    // Each scene it passes builds its bar anew: the caption says why the picture races.
    if (engine::Scene* scene = engine::SceneManager::current().activeScene())
        if (engine::GameObject* caption = scene->findPath("WatchControls/Bar/Caption"))
            if (auto* text = caption->getComponent<engine::Text>())
                text->text = watchPlayed_ < watchSkip_ ? "<b>FINDING THE BEST PLAY\u2026</b>" : "<b>WATCHING THE BEST PLAY</b>";
    return false;
}

bool RunSession::leavePlayBack() {
    if (!replay_ || !options_.prefsAfterReplay) return false;
    engine::Engine::loop().recorder = nullptr;
    recorder_.stop();
    engine::Engine::shutdown();
    replay_.reset();
    if (calendarSet_) engine::CalendarClock::setCurrent(nullptr);
    calendarSet_ = false;
    // The replay played on the records it carried, in memory; the player's own come now.
    options_.prefs = options_.prefsAfterReplay;
    options_.prefsAreUsers = true;
    options_.level.reset();
    options_.daily.reset();
    startEngine(nullptr);
    FirstPlay::guideAllowed = false;
    engine::Share::setFolder(options_.prefs->parent_path() / "shared");
    engine::Share::setEnabled(true);
    startRecording(true);
    auto& scenes = engine::SceneManager::current();
    scenes.loadScene("Main");
    scenes.applyPendingLoad();
    return true;
}

void RunSession::playBack(engine::Replay replay) { replay_ = std::move(replay); }


void RunSession::startRecording(bool atMenu) {
    engine::Replay start;
    start.build = HUEDROP_BUILD_VERSION;
    start.seed = engine::Random::currentSeed();
    start.width = engine::Screen::width();
    start.height = engine::Screen::height();
    start.records = engine::PrefStore::current().all();
    start.notes["start"] = atMenu           ? "menu"
                           : options_.level ? "level " + *options_.level
                           : options_.daily ? "daily " + *options_.daily
                                            : "menu";
    // The menu's daily play is the calendar's day: played back, the calendar starts here again.
    start.notes["calendar"] = std::to_string(engine::CalendarClock::current().secondsSinceEpoch());
    start.notes["guide"] = FirstPlay::guideAllowed ? "1" : "0";
    recorder_.start(start);
    engine::Engine::loop().recorder = &recorder_;
}

std::string RunSession::replayText() const { return recorder_.text(); }

bool RunSession::writeRecord(std::string* why) const {
    const std::string text = replayText();
    if (text.empty()) {
        *why = "the play grew larger than a replay may be";
        return false;
    }
    std::FILE* file = engine::OutputFile::open(*options_.record, why);
    if (!file) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    if (!ok || !closed) *why = "it could not be written whole";
    return ok && closed;
}

void RunSession::keepBestReplay() {
    const auto [key, best] = *newBest_;
    const int score = *endScore_;
    newBest_.reset();
    endScore_.reset();
    // Only a play on the player's records, not one played back, and only the play that made the best.
    if (replay_ || watch_ || !options_.prefs || engine::PrefStore::current().path().empty() || best != score) return;
    // Watching it starts where this play began, past whatever the run did before.
    recorder_.noteAtEnd(playNote, std::to_string(playFrom_));
    std::string why;
    if (!engine::BestReplays(engine::BestReplays::beside(*options_.prefs)).offer(key, score, recorder_.text(), &why))
        engine::Log::warning("the replay of the best play of " + key + " is not kept: " + why);
}

namespace {
// A line's text field, read in place (every event of a run passes here); empty when absent or not text.
std::string_view textOf(const nlohmann::json& line, const char* key) {
    const auto it = line.find(key);
    if (it == line.end() || !it->is_string()) return {};
    return it->get_ref<const std::string&>();
}
}  // namespace

void RunSession::onEvent(const nlohmann::json& line) {
    const std::string_view event = textOf(line, "event");
    {
        const char* field = event == "score" ? "value" : event == "gameover" ? "score" : nullptr;
        if (field && line.contains(field) && line[field].is_number_integer()) {
            lastScore_ = line[field].get<int>();
            recorder_.noteAtEnd("score", std::to_string(*lastScore_));
            if (event == "gameover") endScore_ = lastScore_;
        }
        // The frame that opened a play's scene was recorded before it ran: the play's own frames come after it.
        if (event == "scene" && line.value("name", "") == "Game" && !replay_ && !watch_) playFrom_ = recorder_.frames();
        if (event == "record" && line.contains("value") && line["value"].is_number_integer() &&
            LevelCatalogue::isLevelId(std::string(textOf(line, "key"))))
            newBest_.emplace(std::string(textOf(line, "key")), line["value"].get<int>());
        if (newBest_ && endScore_) keepBestReplay();
    }
    if (options_.until && !untilSeen_) {
        const std::string_view until = *options_.until;
        if (until.starts_with("scene:")) untilSeen_ = event == "scene" && textOf(line, "name") == until.substr(6);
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
    // The reader of standard output went away (SIGPIPE ignored since the start): nobody reads on.
    if (stdoutReaderGone()) return "closed";
    if (untilSeen_) return "until";
    if (engine::Application::quitRequested()) return "quit";
    if (options_.frames && engine::Time::frameCount() >= *options_.frames) return "frames";
    if (auto limit = options_.secondsLimit(); limit && engine::Time::realtimeSinceStartup() + clockTolerance >= *limit) return "seconds";
    return "";
}

bool RunSession::nextReplayFrame(engine::Input& input, double* seconds) {
    if (!replay_ && !watch_) return false;
    const engine::Replay& replay = fedReplay();
    std::size_t& at = replay_ ? replayRun_ : watchRun_;
    std::uint64_t& frame = replay_ ? replayFrame_ : watchFrame_;
    while (at < replay.runs.size() && frame >= replay.runs[at].frames) {
        ++at;
        frame = 0;
    }
    if (at >= replay.runs.size()) return false;
    const engine::Replay::Run& run = replay.runs[at];
    input.beginFrame();
    if (frame == 0)
        for (const engine::InputOp& op : run.ops) input.apply(op);
    engine::Screen::setSize(run.width, run.height);
    ++frame;
    *seconds = run.seconds;
    return true;
}

void RunSession::runHeadless(int fps) {
    const double frameTime = 1.0 / fps;
    engine::Input& input = engine::Input::current();
    if (replay_) {
        double seconds = 0;
        while (!shouldStop() && nextReplayFrame(input, &seconds)) engine::Engine::loop().frame(seconds);
        return;
    }
    engine::Input nobody;
    while (!shouldStop()) {
        // Headless, nobody works the watching controls: a watched play runs to its end.
        if (takeWatchRequest() || watch_) {
            nobody.beginFrame();
            watchFrame(nobody);
            continue;
        }
        input.beginFrame();
        feed(input, engine::Time::realtimeSinceStartup() + frameTime);
        engine::Engine::loop().frame(frameTime);
    }
}

bool RunSession::stdoutReaderGone() const { return readerGone_ || (log_ && log_->readerGone()); }

bool RunSession::flushEvents() { return !log_ || log_->flush(nullptr); }

bool RunSession::shouldStop() const { return !stopReason().empty(); }

int RunSession::exitStatus(const std::vector<std::string>& errors) const {
    if (!errors.empty()) return 1;
    if (const int signal = engine::StopSignals::caught()) return engine::StopSignals::exitStatus(signal);
    // As if SIGPIPE had ended it, which is what a shell pipeline expects.
    if (stdoutReaderGone()) return engine::StopSignals::exitStatus(SIGPIPE);
    return 0;
}

bool RunSession::finish(const Screenshot& screenshot, std::vector<std::string>& errors) {
    if (finished_) return errors.empty();
    finished_ = true;
    if (calendarSet_) engine::CalendarClock::setCurrent(nullptr);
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
    std::string why;
    // A pipe's reader that stopped reading (`| head`) took what it wanted: the rest is not owed.
    if (log_ && !log_->flush(&why) && !log_->readerGone()) errors.push_back(why);
    if (options_.dump && !(*options_.dump == "-" && stdoutReaderGone())) {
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
    engine::Engine::loop().recorder = nullptr;
    recorder_.stop();
    if (options_.record && !writeRecord(&why)) errors.push_back("--record: " + options_.record->string() + " was not written: " + why);
    engine::Engine::shutdown();
    if (options_.prefs) {
        // Whatever kept them from the file: a failed write, or a file left alone at the start.
        engine::PrefStore& store = engine::PrefStore::current();
        const bool lost = store.path() == *options_.prefs ? !store.flush() : store.changedInMemoryOnly();
        if (lost) {
            const std::string given = options_.prefs->string();
            const std::string used = store.file().empty() ? given : store.file().string();
            errors.push_back(std::string(options_.prefsAreUsers ? "" : "--prefs: ") + "the records could not be written to " +
                             (used == given ? given : given + " (the file it links to, " + used + ")"));
        }
    }
    readerGone_ = stdoutReaderGone();
    log_.reset();
    engine::Log::setErrorObserver(nullptr);
    engine::Log::setQuiet(false);
    return errors.size() == before;
}

}  // namespace huedrop::app
