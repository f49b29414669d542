// One hour of endless play by the built-in bot, headless and in this process:
// how much faster than real time a machine runs the game, on no records file
// or on one (and how many times the hour replaced it).
#include "app/RunSession.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "support/engine/FaultyFileOps.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "shell/GameManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using huedrop::app::RunOptions;
using huedrop::app::RunSession;

// Each iteration builds a new session with the same seed and times the frame loop alone by hand,
// so setting up, finishing and removing the folder stay out of the result.
void BM_BotEndlessHour(benchmark::State& state, const char* level, bool records) {
    constexpr double clockSeconds = 3600.0;
    for (auto _ : state) {
        std::filesystem::path folder;
        std::shared_ptr<engine::FaultyFileOps> disk;
        if (records) {
            // mkdtemp overwrites the six X's in place, so the pattern must be a writable string;
            // afterwards it holds the real folder's path.
            std::string pattern = (std::filesystem::temp_directory_path() / "huedrop-bot-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) {
                state.SkipWithError("no scratch folder for the records");
                return;
            }
            folder = pattern;
            disk = std::make_shared<engine::FaultyFileOps>();  // faults none: counts the calls
            // Set before the session is built, so that the session's own file calls are counted
            // from its start.
            engine::PrefStore::current().setFileOps(disk);
        }
        RunOptions options;
        if (records) options.prefs = folder / "records.txt";
        options.headless = true;
        options.seed = 1;
        options.level = level;
        options.bot = true;
        options.seconds = clockSeconds;
        RunSession session(options, std::nullopt);
        engine::Log::setQuiet(true);
        session.begin();
        const double frameTime = 1.0 / options.fps;
        engine::Input& input = engine::Input::current();
        // The play that begin() starts is already counted; the loop adds only restarts.
        long long plays = 1, frames = 0;
        const auto start = std::chrono::steady_clock::now();
        while (!session.shouldStop()) {
            input.beginFrame();
            // Input is stamped one frame ahead of the clock's present reading, the moment this
            // frame leads up to.
            session.feed(input, engine::Time::realtimeSinceStartup() + frameTime);
            engine::Engine::loop().frame(frameTime);
            ++frames;
            // A play that overflowed starts again at once, so the hour is all play and no results screen.
            auto& scenes = engine::SceneManager::current();
            // GameOver stays the active scene until a requested load is applied; without the
            // loadPending test a restart could be requested and counted twice.
            if (scenes.activeScene() && scenes.activeScene()->name() == "GameOver" && !scenes.loadPending()) {
                // Set ahead of the load, so that the Game scene finds the parameters of this
                // level.
                huedrop::GameManager::levelParameters = huedrop::GameManager::buildLevelParameters(level);
                scenes.loadScene("Game");
                ++plays;
            }
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<std::string> errors;
        session.finish(nullptr, errors);
        engine::Log::setQuiet(false);
        // UseManualTime makes this the reported time. An hour played in 12 s gives times_real_time
        // 300, and at 60 frames a second its 216,000 frames take about 55.6 us each.
        state.SetIterationTime(wall);
        state.counters["times_real_time"] = clockSeconds / wall;
        state.counters["plays"] = double(plays);
        state.counters["taps"] = double(session.bot()->taps());
        state.counters["us_per_frame"] = wall * 1e6 / double(frames);
        if (records) {
            state.counters["records_replaced"] = double(disk->calls(engine::PrefFileOps::Op::rename));
            // The store is closed while its folder still exists and before the counting file
            // operations are taken away.
            engine::PrefStore::current().close();
            engine::PrefStore::current().setFileOps(nullptr);
            std::error_code ignored;
            // The error_code overload does not throw, so a failed removal leaves the benchmark
            // running.
            std::filesystem::remove_all(folder, ignored);
        }
    }
}

BENCHMARK_CAPTURE(BM_BotEndlessHour, two_columns_two_colours, "0010", false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// Same level and seed as the next case, so the two differ only by the records file.
BENCHMARK_CAPTURE(BM_BotEndlessHour, three_columns_three_colours, "0310", false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_BotEndlessHour, three_columns_three_colours_on_a_records_file, "0310", true)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
