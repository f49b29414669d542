#pragma once

#include "app/Bot.h"
#include "app/EventLogWriter.h"
#include "app/RunOptions.h"
#include "app/ScriptFile.h"
#include "app/ScriptPlayer.h"
#include "engine/input/Replay.h"
#include "engine/input/ReplayRecorder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Input;
}

namespace huedrop::app {

/// One run of the game, shared by the headless and the window runner: a fresh
/// engine, the event log, the first scene, the script and the bot feeding
/// input, the stop conditions, and what is written when the run stops.
class RunSession {
public:
    using Listener = EventLogWriter::Listener;
    /// Saves the last frame as PNG; false with a message on failure.
    using Screenshot = std::function<bool(const std::filesystem::path& file, std::string* error)>;

    RunSession(RunOptions options, std::optional<ScriptFile> script, Listener listener = nullptr);
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    /// Starts the engine fresh, attaches the event log and loads the first scene
    /// ("Game" with a fresh set for --level, else "Main"); beforeFirstScene runs
    /// just before that load. Throws std::runtime_error when the event log cannot be opened.
    void begin(const std::function<void()>& beforeFirstScene = nullptr);
    /// Plays this replay back instead of a script or the bot; call before begin().
    void playBack(engine::Replay replay);
    /// True when a replay feeds this run.
    bool playingBack() const { return replay_.has_value(); }
    /// Starts the played-back replay's next frame on input: its calls and its
    /// screen, and its duration in seconds; false once every frame has been played.
    bool nextReplayFrame(engine::Input& input, double* seconds);
    /// The played-back replay is over: with prefsAfterReplay the run goes on at the
    /// menu on those records (true); without, the run is over (false).
    bool leavePlayBack();
    /// Starts watching the play the game asked for (engine::Watching), if any:
    /// the engine starts afresh on that play's seed, screen and records, in
    /// memory. False when there was no request or its replay is bad (said in a warning).
    bool takeWatchRequest();
    bool watching() const { return watch_.has_value(); }
    /// A frame of watching: the player's presses work the controls (pause, 2x,
    /// leave), then as many watched frames are played as the speed asks (none
    /// while paused). What the run did before the best play began (the menu, other
    /// plays) is run first, silent and undrawn, as many frames as fit in a display
    /// frame's time. Leaving, or the play's end, brings the run back to the menu
    /// on the player's own records. True when a frame was played and drawn.
    bool watchFrame(const engine::Input& player);
    /// Frames of the watched replay still to run before its best play begins.
    std::uint64_t watchFramesBeforePlay() const { return watchSkip_ > watchPlayed_ ? watchSkip_ - watchPlayed_ : 0; }
    /// Leaves the watched play now.
    void leaveWatch();
    /// The replay of this run so far, with its score after the frames; empty when it grew too large.
    std::string replayText() const;
    /// The latest score the play reported, if any.
    std::optional<int> lastScore() const { return lastScore_; }
    /// Feeds the input of the coming frame, whose real clock will read frameTime.
    /// Throws ScriptFile::Error when a script action cannot be carried out.
    void feed(engine::Input& input, double frameTime);
    /// Runs headless frames of 1/fps seconds until a stop condition holds.
    /// Throws what feed() throws.
    void runHeadless(int fps);
    /// Pushes the event log out to its file now, so that a watcher sees a
    /// windowed run as it happens; false once the log could not be written.
    bool flushEvents();
    /// Checked after each frame: a stop condition holds.
    bool shouldStop() const;
    /// Why shouldStop() holds, for messages ("signal", "closed" for a standard output
    /// nobody reads any more, "until", "frames", "seconds", "quit").
    /// A stop signal counts only while the runner holds an engine::StopSignals.
    std::string stopReason() const;
    /// The exit status once finish() gave these errors: 1 after any failure,
    /// else 128 + N after stop signal N (130 for SIGINT, 141 for a standard output
    /// whose reader went away), else 0.
    int exitStatus(const std::vector<std::string>& errors) const;
    /// Writes the dump and the screenshot, flushes the event log and the records
    /// and shuts the engine down. Each failure adds a message; true when there were none.
    bool finish(const Screenshot& screenshot, std::vector<std::string>& errors);

    const RunOptions& options() const { return options_; }
    const Bot* bot() const { return bot_.get(); }

private:
    void onEvent(const nlohmann::json& line);
    bool stdoutReaderGone() const;

    /// atMenu: the run goes on from the menu whatever it began with (after a watched play).
    void startRecording(bool atMenu = false);
    bool writeRecord(std::string* why) const;

    RunOptions options_;
    std::optional<engine::Replay> replay_;
    std::optional<engine::Replay> watch_;
    engine::Replay& fedReplay() { return replay_ ? *replay_ : *watch_; }
    void startEngine(const engine::Replay* from);
    std::size_t replayRun_ = 0;
    std::uint64_t replayFrame_ = 0;
    std::size_t watchRun_ = 0;
    std::uint64_t watchFrame_ = 0;
    std::uint64_t watchPlayed_ = 0;  // frames of the watched replay run so far
    std::uint64_t watchSkip_ = 0;    // of them, those before its best play began
    bool catchUp();
    // Frames recorded before the latest play's scene opened: where a kept best's play begins.
    std::uint64_t playFrom_ = 0;
    engine::ReplayRecorder recorder_;
    std::optional<int> lastScore_;
    // A play's new best and its end, seen in either order: then its replay is kept.
    std::optional<std::pair<std::string, int>> newBest_;
    std::optional<int> endScore_;
    void keepBestReplay();
    std::optional<ScriptPlayer> script_;
    std::unique_ptr<Bot> bot_;
    std::unique_ptr<EventLogWriter> log_;
    Listener listener_;
    bool untilSeen_ = false;
    bool finished_ = false;
    bool calendarSet_ = false;  // a replay's calendar is in use until finish()
    bool readerGone_ = false;  // kept past the log's end, for the exit status
};

}  // namespace huedrop::app
