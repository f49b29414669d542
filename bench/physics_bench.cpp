// One headless frame of the engine with the physics world empty, and with 40
// blocks falling at the game's highest gravity onto a floor, landing, and being
// put back up once they have rested, so every frame carries falls and contacts.

#include "engine/app/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;

constexpr double frameSeconds = 1.0 / 60;

/// Pushes itself down like a game block and goes back up a while after it landed.
class Faller : public Behaviour {
public:
    // The height to return to, set per block when the scene is built.
    float startHeight = 100.0f;
    // Fixed steps counted since the landing; back to 0 on each relaunch.
    int restingSteps = 0;
    bool landed = false;
    // Counts contact callbacks over the object's whole life, so a measurement has to subtract what
    // came before it.
    long long landings = 0;
    // Runs in one of two states: falling, where it adds its downward force and leaves, or resting,
    // where it counts steps until the relaunch.
    void fixedUpdate() override {
        Rigidbody& body = gameObject().requireComponent<Rigidbody>();
        if (!landed) {
            body.addForce({0.0f, Physics::gravity().y, 0.0f});
            return;
        }
        // The first nine resting steps return here and the tenth relaunches the block.
        if (++restingSteps < 10) return;
        landed = false;
        restingSteps = 0;
        glm::vec3 p = gameObject().position();
        gameObject().setPosition({p.x, startHeight, p.z});
        // Clears the speed so that each fall starts from rest.
        body.setVelocity({0.0f, 0.0f, 0.0f});
    }
    void onCollisionEnter(GameObject&) override {
        landed = true;
        ++landings;
    }
};

// Starts the engine afresh with a fixed seed. The load is applied here and not left to a later
// frame, so the builder has run by the time this returns and callers can use what it filled in.
void openScene(const SceneManager::Builder& build) {
    SceneManager::current().reset();
    Engine::Options options;
    options.seed = 1;
    Engine::start(options);
    SceneManager::current().registerScene("Bench", build);
    SceneManager::current().loadScene("Bench");
    SceneManager::current().applyPendingLoad();
}

// The baseline: what a frame costs with no objects in the scene, to set against the forty blocks
// below.
void BM_FrameEmptyScene(benchmark::State& state) {
    openScene([](Scene&) {});
    for (auto _ : state) Engine::loop().frame(frameSeconds);
    state.counters["bodies"] = static_cast<double>(PhysicsWorld::current().bodyCount());
    SceneManager::current().reset();
}
BENCHMARK(BM_FrameEmptyScene);

void BM_FrameFortyFallingBlocks(benchmark::State& state) {
    // Plain pointers to components the scene holds, so they are read only before the reset at the
    // end.
    std::vector<Faller*> fallers;
    openScene([&fallers](Scene& scene) {
        Physics::setGravity({0.0f, -1300.0f, 0.0f});
        GameObject& floor = scene.createObject("Floor");
        floor.setTag("Ground");
        floor.setPosition({0.0f, -0.5f, 0.0f});
        // One unit thick and centred at -0.5, so its top face lies at y = 0.
        floor.addComponent<BoxCollider>().size = {200.0f, 1.0f, 200.0f};
        for (int i = 0; i < 40; ++i) {
            GameObject& b = scene.createObject("Block" + std::to_string(i));
            b.setTag("Block");
            // Staggered heights so landings are spread over the frames.
            const float height = 45.0f + static_cast<float>((i * 7) % 40) * 2.0f;
            // An 8 by 5 grid with 12 units between centres: blocks 10 wide keep a gap of 2 and,
            // moving only vertically, meet the floor and not each other. As 7 and 40 share no
            // factor, the heights are 40 different values from 45 to 123.
            b.setPosition({static_cast<float>(i % 8) * 12.0f - 42.0f, height, static_cast<float>(i / 8) * 12.0f - 24.0f});
            b.addComponent<BoxCollider>().size = glm::vec3{10.0f};
            b.addComponent<Rigidbody>().setVerticalOnly(true);
            auto& f = b.addComponent<Faller>();
            f.startHeight = height;
            fallers.push_back(&f);
        }
    });
    for (int i = 0; i < 120; ++i) Engine::loop().frame(frameSeconds);  // past the first landings
    long long before = 0;
    for (Faller* f : fallers) before += f->landings;
    const long long steps = Engine::loop().physicsSteps();
    for (auto _ : state) Engine::loop().frame(frameSeconds);
    // Starts below zero by the warm-up's landings, so the sum holds only those from the timed
    // frames.
    long long landings = -before;
    for (Faller* f : fallers) landings += f->landings;
    state.counters["bodies"] = static_cast<double>(PhysicsWorld::current().bodyCount());
    state.counters["contacts/frame"] =
        benchmark::Counter(static_cast<double>(landings) / static_cast<double>(state.iterations()));
    // Physics steps are counted apart from frames because the loop decides how many steps a frame
    // runs.
    state.counters["steps/frame"] = benchmark::Counter(static_cast<double>(Engine::loop().physicsSteps() - steps) /
                                                       static_cast<double>(state.iterations()));
    SceneManager::current().reset();
}
BENCHMARK(BM_FrameFortyFallingBlocks);

}  // namespace
