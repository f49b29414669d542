// The renderer alone on a software GL context (SDL's offscreen driver): one
// frame of the menu and one of a busy play field (its blocks with their glyphs
// and without), drawn and finished, with the draw calls each takes.
#include "engine/core/Log.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/GlContext.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "shell/RecordKeys.h"
#include "support/GameHarness.h"

#include "engine/render/Gl.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using huedrop::test::GameHarness;

// Draws the scene the game has loaded, over and over.
void drawFrames(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto gl = engine::GlContext::offscreen(&error);
    if (!gl) {
        state.SkipWithError(("no OpenGL: " + error).c_str());
        return;
    }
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

}  // namespace
