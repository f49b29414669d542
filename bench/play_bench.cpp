// The play field headless: one frame of a full field, and a whole endless play by a scripted player.
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "play/BlockController.h"
#include "play/ColumnsController.h"
#include "support/GameHarness.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using huedrop::ColumnsController;
using huedrop::test::GameHarness;

bool landed(const ColumnsController::blockObject& r) {
    return r.Type && r.Type->requireComponent<engine::Rigidbody>().isKinematic();
}

// Lands the falling block of a column on its stack through its contact step.
void land(GameHarness& h, ColumnsController& c, int column, int color) {
    h.scene().runSetups();
    auto& list = c.objectsForColumn(column);
    auto& record = *list.back();
    record.Color = color;
    const int below = int(list.size()) - 1;
    engine::GameObject& block = *record.Type;
    const glm::vec3 a = c.columns.at(std::size_t(column))->position();
    block.setPosition({a.x, 4.0f + 8.0f * float(below), a.z});
    engine::GameObject& other = below > 0 ? *list.at(std::size_t(below - 1))->Type : h.object("Floor");
    block.requireComponent<huedrop::BlockController>().onCollisionEnter(other);
}

// Three columns of eleven landed blocks, and a falling block in each.
void BM_FullFieldFrame(benchmark::State& state) {
    engine::Log::setQuiet(true);
    GameHarness h;
    h.startLevel("0310");
    auto& c = h.component<ColumnsController>("Columns");
    for (int i = 0; i < 11; ++i)
        for (int column = 0; column < 3; ++column) land(h, c, column, i % 2);
    h.frames(3);
    for (auto _ : state) {
        h.frame();
        // Keep the field full: lift a falling block back up before it lands.
        for (int column = 0; column < 3; ++column) {
            auto& record = *c.objectsForColumn(column).back();
            if (!landed(record) && record.Type->position().y < 110.0f) {
                state.PauseTiming();
                record.Type->setPosition({record.Type->position().x, 145.0f, 0.0f});
                record.Type->requireComponent<engine::Rigidbody>().setVelocity({0, 0, 0});
                state.ResumeTiming();
            }
        }
    }
    if (c.gameover || c.blocksPerColumn != std::vector<int>{11, 11, 11}) state.SkipWithError("the field did not stay full");
    engine::Log::setQuiet(false);
}
BENCHMARK(BM_FullFieldFrame)->Unit(benchmark::kMicrosecond);

// The colour a player wants for a column's falling block: the top landed colour
// (two alike on top make a break), blue on an empty column or a stone.
int wanted(const ColumnsController& c, const ColumnsController::BlockList& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (landed(**it)) return (*it)->Color < c.amountOfColors ? (*it)->Color : 0;
    return 0;
}

void BM_EndlessPlayByScript(benchmark::State& state) {
    engine::Log::setQuiet(true);
    double gameSeconds = 0;
    double frames = 0;
    double spawns = 0;
    for (auto _ : state) {
        GameHarness::Options options;
        options.seed = 7;
        GameHarness h(options);
        h.startLevel("0310");
        auto& c = h.component<ColumnsController>("Columns");
        const double begin = engine::Time::time();
        int idle = 0;
        while (!c.gameover && engine::Time::time() - begin < 3600.0) {
            if (idle == 0) {
                for (int column = 0; column < c.amountOfColumns; ++column) {
                    auto& list = c.objectsForColumn(column);
                    if (list.empty() || landed(*list.back())) continue;
                    const int color = list.back()->Color;
                    if (color >= c.amountOfColors || color == wanted(c, list)) continue;
                    h.tap((float(column) + 0.5f) * float(c.areaSize));
                    idle = 2;
                    break;
                }
            }
            h.frame();
            if (idle > 0) --idle;
        }
        gameSeconds = engine::Time::time() - begin;
        frames = double(engine::Time::frameCount());
        spawns = double(h.events("spawn").size());
    }
    state.counters["game_seconds"] = gameSeconds;
    state.counters["frames"] = frames;
    state.counters["spawns"] = spawns;
    engine::Log::setQuiet(false);
}
BENCHMARK(BM_EndlessPlayByScript)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
