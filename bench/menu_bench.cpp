// What the menu does on a turn of its carousel beside drawing: colouring the
// cards' rims for the background behind them, on a fresh start (three worlds
// locked and dimmed) and with every world open.
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "screens/MainController.h"
#include "shell/LevelCatalogue.h"
#include "support/GameHarness.h"

#include <benchmark/benchmark.h>

#include <climits>

namespace {

using huedrop::test::GameHarness;

void BM_PaintCardEdges(benchmark::State& state) {
    engine::Log::setQuiet(true);
    GameHarness game;
    if (state.range(0) == 1)
        for (int g = 0; g < 4; ++g)
            for (int j = 0; j < 10; ++j) engine::PrefStore::current().setInt(huedrop::LevelCatalogue::levelId(g, j), INT_MAX);
    game.load("Main");
    game.frames(30);
    auto& menu = game.component<huedrop::MainController>("Canvas");
    int theme = 0;
    for (auto _ : state) {
        // Each world in turn, as the carousel turns.
        menu.theme = theme;
        menu.paintCardEdges(state.range(1) == 1);
        theme = (theme + 1) % 4;
    }
    state.counters["rims"] = double(menu.cardEdges.size());
    engine::Log::setQuiet(false);
}
// all 0: what a turn repaints (the rims over the shown theme); all 1: every rim, as at the start or on a new screen size.
BENCHMARK(BM_PaintCardEdges)->ArgNames({"open", "all"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
