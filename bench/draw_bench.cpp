// Drawing a full play field at 540 x 960 on the machine's OpenGL (Mesa's
// software driver here), with the blocks' glyphs on and off: what the glyph's
// texture read on every block face costs a frame.
#include "FullField.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "play/ColumnsController.h"
#include "shell/RecordKeys.h"
#include "support/GameHarness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using huedrop::ColumnsController;
using huedrop::test::GameHarness;

void BM_DrawFullField(benchmark::State& state) {
    engine::Log::setQuiet(true);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    std::unique_ptr<engine::GlContext> gl = engine::GlContext::offscreen(&error);
    if (!gl) {
        state.SkipWithError(("no OpenGL: " + error).c_str());
        return;
    }
    {
        GameHarness h;
        engine::Prefs::setInt(huedrop::RecordKeys::glyphs, int(state.range(0)));
        h.startLevel("0310");
        auto& c = h.component<ColumnsController>("Columns");
        // Three columns of eleven landed blocks in all three colours, and a falling block in each.
        for (int i = 0; i < 11; ++i)
            for (int column = 0; column < 3; ++column) huedrop::bench::land(h, c, column, (i + column) % 3);
        h.frames(3);
        engine::Renderer renderer;
        engine::Framebuffer target(540, 960);
        target.bind();
        for (auto _ : state) {
            renderer.draw(540, 960);
            // Reading a pixel back waits for the frame to be drawn, not only handed to the driver.
            benchmark::DoNotOptimize(engine::Framebuffer::readPixels(1, 1));
        }
        engine::Framebuffer::bindDefault();
    }
    engine::Log::setQuiet(false);
}
BENCHMARK(BM_DrawFullField)->ArgName("glyphs")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
