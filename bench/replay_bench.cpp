// Replays: their size per minute of play, and how fast an hour of play is checked.
#include "app/RunSession.h"
#include "engine/app/FrameTicks.h"
#include "engine/core/Log.h"
#include "engine/input/ReplayRecorder.h"
#include "engine/input/ReplayText.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>

namespace {

using Kind = engine::InputOp::Kind;

// A minute of two thumbs on a phone (1170 x 2532 pixels): each taps every half
// second or so, 240 taps a minute in all, each at a place of its own (the
// window gives whole pixels), lifted five frames later a pixel or two off where
// it landed; a window's frames of 1/60 s with a late frame and its catch-up now and then.
void BM_ReplayBytesPerMinuteOfTwoThumbPlay(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        engine::ReplayRecorder recorder;
        engine::Replay start;
        start.build = "bench";
        start.seed = 1;
        start.width = 1170;
        start.height = 2532;
        start.notes = {{"start", "level 0103"}, {"guide", "0"}};
        recorder.start(start);
        const std::string header = recorder.text();
        for (int frame = 0; frame < 3600; ++frame) {
            std::vector<engine::InputOp> ops;
            for (int thumb = 0; thumb < 2; ++thumb) {
                const int period = thumb == 0 ? 29 : 31, phase = thumb * 13;
                const float x = thumb == 0 ? 292.0f + float(frame % 7) * 3.0f : 877.0f - float(frame % 5) * 2.0f;
                const float y = 1800.0f + float(frame % 11) * 2.0f;
                if ((frame + phase) % period == 0) ops.push_back({Kind::Press, thumb + 1, {x, y}});
                if ((frame + phase) % period == 5) ops.push_back({Kind::Release, thumb + 1, {x + 1.0f, y - 2.0f}});
            }
            const double seconds = frame % 97 == 50 ? 5.0 / 240 : frame % 97 == 51 ? 3.0 / 240 : 4.0 / 240;
            recorder.frame(seconds, 1170, 2532, ops);
        }
        recorder.noteAtEnd("score", "123");
        bytes = recorder.text().size() - header.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes_per_minute"] = double(bytes);
}
BENCHMARK(BM_ReplayBytesPerMinuteOfTwoThumbPlay)->Unit(benchmark::kMillisecond);

// The same two thumbs (a tap each about every half second, lifted some 80 ms later)
// on a display of the rate given, its frames through the window's FrameTicks: each
// frame seen up to 0.3 ms early or late on the display's beat (the clock is read a
// little after each beat, never drifting off it), and now and then a beat missed,
// as a browser's animation frames come.
void BM_ReplayBytesPerMinuteAtDisplayRate(benchmark::State& state) {
    const double rate = double(state.range(0));
    const int frames = int(rate * 60);
    std::size_t bytes = 0;
    for (auto _ : state) {
        engine::ReplayRecorder recorder;
        engine::Replay start;
        start.build = "bench";
        start.seed = 1;
        start.width = 1170;
        start.height = 2532;
        start.notes = {{"start", "level 0103"}, {"guide", "0"}};
        recorder.start(start);
        const std::string header = recorder.text();
        engine::FrameTicks ticks;
        std::mt19937 jitter(3);
        std::uniform_real_distribution<double> within(-0.0003, 0.0003);
        const int lift = int(std::lround(rate * 0.08));
        int missed = 0;
        double last = 0;
        for (int frame = 0; frame < frames; ++frame) {
            std::vector<engine::InputOp> ops;
            for (int thumb = 0; thumb < 2; ++thumb) {
                const int period = int(std::lround(rate * (thumb == 0 ? 0.48 : 0.52))), phase = int(std::lround(rate * 0.22)) * thumb;
                const float x = thumb == 0 ? 292.0f + float(frame % 7) * 3.0f : 877.0f - float(frame % 5) * 2.0f;
                const float y = 1800.0f + float(frame % 11) * 2.0f;
                if ((frame + phase) % period == 0) ops.push_back({Kind::Press, thumb + 1, {x, y}});
                if ((frame + phase) % period == lift) ops.push_back({Kind::Release, thumb + 1, {x + 1.0f, y - 2.0f}});
            }
            if (frame % 173 == 90) ++missed;  // a frame the browser dropped
            const double seen = double(frame + 1 + missed) / rate + within(jitter);
            recorder.frame(ticks.next(seen - last), 1170, 2532, ops);
            last = seen;
        }
        recorder.noteAtEnd("score", "123");
        bytes = recorder.text().size() - header.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes_per_minute"] = double(bytes);
}
BENCHMARK(BM_ReplayBytesPerMinuteAtDisplayRate)->Arg(60)->Arg(90)->Arg(120)->Arg(144)->Arg(165)->Unit(benchmark::kMillisecond);

std::string recordBotPlay(double seconds) {
    huedrop::app::RunOptions options;
    options.headless = true;
    options.level = "0310";  // endless, three columns: the bot taps without end
    options.seed = 4;
    options.bot = true;
    options.seconds = seconds;
    huedrop::app::RunSession session(options, std::nullopt);
    session.begin();
    session.runHeadless(60);
    std::string text = session.replayText();
    std::vector<std::string> errors;
    session.finish(nullptr, errors);
    return text;
}

// The built-in player on an endless level of three columns: some 270 taps a minute.
void BM_ReplayBytesPerMinuteOfTheBotsPlay(benchmark::State& state) {
    engine::Log::setQuiet(true);
    std::size_t bytes = 0;
    for (auto _ : state) bytes = recordBotPlay(600).size() / 10;
    state.counters["bytes_per_minute"] = double(bytes);
    engine::Log::setQuiet(false);
}
BENCHMARK(BM_ReplayBytesPerMinuteOfTheBotsPlay)->Unit(benchmark::kMillisecond)->Iterations(1);

// An hour of the bot's play played back as --verify-replay does: every frame, no window.
void BM_VerifyHourLongReplay(benchmark::State& state) {
    engine::Log::setQuiet(true);
    const std::string text = recordBotPlay(3600);
    const engine::Replay replay = engine::ReplayText::parse(text, "hour.replay");
    double seconds = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        huedrop::app::RunOptions options;
        options.headless = true;
        options.level = "0310";
        options.seed = replay.seed;
        options.replay = "hour.replay";
        huedrop::app::RunSession session(options, std::nullopt);
        session.playBack(replay);
        session.begin();
        session.runHeadless(60);
        if (std::to_string(session.lastScore().value_or(-1)) != replay.notes.at("score")) state.SkipWithError("the score does not stand");
        std::vector<std::string> errors;
        session.finish(nullptr, errors);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
    state.counters["replay_bytes"] = double(text.size());
    state.counters["times_real_time"] = 3600.0 / seconds;
    engine::Log::setQuiet(false);
}
BENCHMARK(BM_VerifyHourLongReplay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
