// What each synthesised sound costs to make, fresh: the tracks are made on a
// worker once the menu's first frame is up, the short sounds as scenes ask.
#include "scenes/Art.h"
#include "scenes/ArtParts.h"

#include <benchmark/benchmark.h>

namespace {

using huedrop::art::Sound;

void BM_MakeSound(benchmark::State& state) {
    const Sound which = Sound(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        const engine::AudioClipRef clip = huedrop::art::make::sound(which);
        benchmark::DoNotOptimize(clip->samples.data());
        seconds = clip->seconds();
        state.SetLabel(clip->name);
    }
    state.counters["clip_seconds"] = seconds;
}
BENCHMARK(BM_MakeSound)->DenseRange(0, huedrop::art::soundCount - 1)->Unit(benchmark::kMillisecond);

// Every sound of the game, one after another, as the worker makes them.
void BM_MakeEverySound(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < huedrop::art::soundCount; ++i) benchmark::DoNotOptimize(huedrop::art::make::sound(Sound(i)));
}
BENCHMARK(BM_MakeEverySound)->Unit(benchmark::kMillisecond);

}  // namespace
