// One hour of endless play by the built-in bot, headless and in this process:
// how much faster than real time a machine runs the game.
#include "app/RunSession.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "shell/GameManager.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using huedrop::app::RunOptions;
using huedrop::app::RunSession;

// Each pass builds a fresh session and steps the loop without waiting for real time; the same seed
// and level repeat the same set-up.
void BM_BotEndlessHour(benchmark::State& state, const char* level) {
    constexpr double clockSeconds = 3600.0;
    for (auto _ : state) {
        RunOptions options;
        options.headless = true;
        options.seed = 1;
        options.level = level;
        options.bot = true;
        options.seconds = clockSeconds;
        RunSession session(options, std::nullopt);
        engine::Log::setQuiet(true);
        session.begin();
        // The game clock moves by this fixed step however long a frame takes to compute: at 60 fps
        // an hour is 216,000 frames.
        const double frameTime = 1.0 / options.fps;
        engine::Input& input = engine::Input::current();
        long long plays = 1, frames = 0;
        const auto start = std::chrono::steady_clock::now();
        while (!session.shouldStop()) {
            input.beginFrame();
            session.feed(input, engine::Time::realtimeSinceStartup() + frameTime);
            engine::Engine::loop().frame(frameTime);
            ++frames;
            // A play that overflowed starts again at once, so the hour is all play and no results screen.
            auto& scenes = engine::SceneManager::current();
            // A requested load stays pending for a while, with the old scene still active; without
            // the loadPending test the same game over could be counted as several plays.
            if (scenes.activeScene() && scenes.activeScene()->name() == "GameOver" && !scenes.loadPending()) {
                huedrop::GameManager::levelParameters = huedrop::GameManager::buildLevelParameters(level);
                scenes.loadScene("Game");
                ++plays;
            }
        }
        // The wall time is read before finish, so closing the session isn't measured.
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<std::string> errors;
        session.finish(nullptr, errors);
        engine::Log::setQuiet(false);
        // With UseManualTime this is the time reported, which leaves out building and beginning
        // the session.
        state.SetIterationTime(wall);
        // An hour of game time computed in 12 seconds gives 300.
        state.counters["times_real_time"] = clockSeconds / wall;
        state.counters["plays"] = double(plays);
        state.counters["taps"] = double(session.bot()->taps());
        state.counters["us_per_frame"] = wall * 1e6 / double(frames);
    }
}

// One pass is already a whole hour of play, so the iteration count is fixed at 1 instead of being
// searched for.
BENCHMARK_CAPTURE(BM_BotEndlessHour, two_columns_two_colours, "0010")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_BotEndlessHour, three_columns_three_colours, "0310")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
