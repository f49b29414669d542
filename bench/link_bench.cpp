// How long a shared link is: the replay of a finished level's best by the
// built-in player, packed as a link carries it (at most 2,000 characters wanted).
#include "app/RunSession.h"
#include "engine/core/Log.h"
#include "engine/share/ReplayLink.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string botBestOf(const std::string& level) {
    huedrop::app::RunOptions options;
    options.headless = true;
    options.level = level;
    options.seed = 7;
    options.bot = true;
    options.until = "gameover";
    huedrop::app::RunSession session(options, std::nullopt);
    session.begin();
    session.runHeadless(60);
    std::string text = session.replayText();
    std::vector<std::string> errors;
    session.finish(nullptr, errors);
    return text;
}

// The first level of each world and the last finite one of the last world: short and long plays.
void BM_LinkCharsOfABotsFinishedLevel(benchmark::State& state) {
    static const char* levels[] = {"0003", "0105", "0209", "0309"};
    const std::string level = levels[state.range(0)];
    engine::Log::setQuiet(true);
    const std::string text = botBestOf(level);
    std::size_t chars = 0;
    for (auto _ : state) {
        chars = engine::ReplayLink::encode(text).size();
        benchmark::DoNotOptimize(chars);
    }
    if (text.empty()) state.SkipWithError("no replay");
    state.SetLabel("level " + level);
    state.counters["replay_bytes"] = double(text.size());
    state.counters["link_chars"] = double(chars);
    engine::Log::setQuiet(false);
}
BENCHMARK(BM_LinkCharsOfABotsFinishedLevel)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
