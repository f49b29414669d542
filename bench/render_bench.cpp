// The renderer alone on a software GL context (SDL's offscreen driver): one
// frame of the menu and one of a busy play field (its blocks with their glyphs
// and without), drawn and finished, with the draw calls each takes; and a
// paused play's frame as a window runs it when its picture stands still (the
// frame's steps, then particles and fingerprint, nothing drawn); and the levels
// a picture is drawn small from, made on the CPU as each picture joins the atlas;
// and a played level's frames as a window that keeps its buffer draws them (only
// the changed parts), with the share of the target drawn and the heap
// allocations each frame makes (game and renderer together).
#include "engine/core/Log.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/GlContext.h"
#include "engine/render/Mipmaps.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "shell/RecordKeys.h"
#include "support/GameHarness.h"

#include "engine/render/Gl.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <new>
#include <vector>

namespace {
std::atomic<long long> allocations{0};
}  // namespace

// Every allocation of the program counted: a steady frame should make none of its own.
// (GCC takes the replacement pair for a mismatch of its own.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using huedrop::test::GameHarness;

// A software GL context from SDL's offscreen driver; none (the benchmark skipped) where there is no GL.
std::unique_ptr<engine::GlContext> offscreenGl(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto gl = engine::GlContext::offscreen(&error);
    if (!gl) state.SkipWithError(("no OpenGL: " + error).c_str());
    return gl;
}

// Draws the scene the game has loaded, over and over.
void drawFrames(benchmark::State& state) {
    const auto gl = offscreenGl(state);
    if (!gl) return;
    {
        engine::Renderer renderer;
        engine::Framebuffer target(540, 960);
        target.bind();
        renderer.draw(540, 960);  // textures and the driver's shader variants made before timing
        glFinish();
        const long long before = renderer.drawCalls();
        for (auto _ : state) {
            renderer.draw(540, 960);
            glFinish();
        }
        state.counters["draws"] = double(renderer.drawCalls() - before) / double(state.iterations());
        engine::Framebuffer::bindDefault();
    }
}

void BM_DrawMenuFrame(benchmark::State& state) {
    engine::Log::setQuiet(true);
    GameHarness game;
    game.load("Main");
    game.frames(30);
    drawFrames(state);
    engine::Log::setQuiet(false);
}
BENCHMARK(BM_DrawMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawPlayFrame(benchmark::State& state) {
    engine::Log::setQuiet(true);
    GameHarness::Options options;
    options.seed = 7;
    GameHarness game(options);
    engine::Prefs::setInt(huedrop::RecordKeys::glyphs, int(state.range(0)));
    game.startLevel("0310");
    // Left alone, the columns fill with landed blocks.
    game.frames(900);
    drawFrames(state);
    engine::Log::setQuiet(false);
}
BENCHMARK(BM_DrawPlayFrame)->ArgName("glyphs")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_PausedFrame(benchmark::State& state) {
    engine::Log::setQuiet(true);
    const auto gl = offscreenGl(state);
    if (!gl) {
        engine::Log::setQuiet(false);
        return;
    }
    {
        GameHarness::Options options;
        options.seed = 7;
        GameHarness game(options);
        game.startLevel("0010");
        game.frames(int(state.range(0)));  // paused after that many frames of play
        game.back();
        game.frames(30);
        engine::Renderer renderer;
        std::uint64_t shown = renderer.advance(540, 960);
        long long changed = 0;
        for (auto _ : state) {
            game.frame();
            const std::uint64_t signature = renderer.advance(540, 960);
            changed += signature != shown;
            shown = signature;
        }
        state.counters["redrawn"] = double(changed) / double(state.iterations());
    }
    engine::Log::setQuiet(false);
}
// After half a second (as bench/window_bench.sh pauses) and after four, blocks landed.
BENCHMARK(BM_PausedFrame)->ArgName("after")->Arg(30)->Arg(240)->Unit(benchmark::kMicrosecond);

// A level played by taps on its columns in turn, frame after frame, each drawn
// into a target that keeps its pixels: only what changed is drawn again.
void BM_ChangedPartsPlayFrame(benchmark::State& state) {
    engine::Log::setQuiet(true);
    const auto gl = offscreenGl(state);
    if (!gl) {
        engine::Log::setQuiet(false);
        return;
    }
    {
        GameHarness::Options options;
        options.seed = 7;
        GameHarness game(options);
        game.startLevel("0010");
        engine::Renderer renderer;
        engine::Framebuffer target(540, 960);
        target.bind();
        long long frame = 0;
        auto step = [&] {
            // A tap on a strip every third of a second, the strips in turn.
            if (++frame % 20 == 0) game.tap(frame % 40 == 0 ? 135.0f : 405.0f);
            game.frame();
        };
        // Past the opening banner, with blocks landed.
        for (int i = 0; i < 300; ++i) {
            step();
            renderer.drawChanges(540, 960);
        }
        glFinish();
        double drawn = 0.0;
        const long long before = allocations.load();
        for (auto _ : state) {
            step();
            for (const auto& box : renderer.drawChanges(540, 960)) drawn += double(box.width) * double(box.height);
            glFinish();
        }
        const double frames = double(state.iterations());
        state.counters["allocs"] = double(allocations.load() - before) / frames;
        state.counters["drawn"] = drawn / (540.0 * 960.0) / frames;
        engine::Framebuffer::bindDefault();
    }
    engine::Log::setQuiet(false);
}
BENCHMARK(BM_ChangedPartsPlayFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// A picture of side x side pixels of every alpha, premultiplied and halved down to one pixel.
void BM_MipmapChain(benchmark::State& state) {
    const int side = int(state.range(0));
    std::mt19937 random(7);
    std::vector<std::uint32_t> picture(std::size_t(side) * std::size_t(side));
    for (std::uint32_t& p : picture) p = std::uint32_t(random());
    for (auto _ : state) {
        std::vector<std::uint32_t> level = engine::Mipmaps::premultiplied(picture.data(), picture.size());
        for (int w = side, h = side; w > 1 || h > 1;) {
            const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
            level = engine::Mipmaps::halve(level, w, h, nw, nh);
            w = nw;
            h = nh;
        }
        benchmark::DoNotOptimize(level.data());
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_MipmapChain)->ArgName("side")->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
