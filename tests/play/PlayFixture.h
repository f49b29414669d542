#pragma once

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/GameObject.h"
#include "play/BlockController.h"
#include "play/ColumnsController.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace huedrop {

/// Test access to the controller's private steps, for setting up exact situations.
struct ColumnsControllerProbe {
    static void spawnBlocks(ColumnsController& c, int column) { c.spawner_.spawn(column); }
    static void toggleColor(ColumnsController& c, int column) { c.taps_.toggle(column); }
    static void recolorBlock(ColumnsController& c, int column, int block) { c.taps_.paint(column, block); }
    static bool spawningStopped(ColumnsController& c) { return c.spawner_.stopped(); }
    static void removeBlocks(ColumnsController& c, int column, int index, int amount) {
        c.breaks_.remove(column, index, amount);
    }
};

namespace test {

using Probe = ColumnsControllerProbe;

/// A level in play through the headless harness, with helpers that land blocks
/// through their real contact step, stacked where physics would put them.
class PlayTest : public ::testing::Test {
public:
    std::unique_ptr<GameHarness> h;

    void start(const std::string& levelId, GameHarness::Options options = {}) { start(levelId, {}, options); }
    /// With these records stored before the level opens (the player's settings, say).
    void start(const std::string& levelId, const std::map<std::string, int>& records, GameHarness::Options options = {}) {
        h.reset();  // one engine at a time: the old harness shuts it down
        h = std::make_unique<GameHarness>(options);
        for (const auto& [key, value] : records) engine::Prefs::setInt(key, value);
        h->startLevel(levelId);
    }
    ColumnsController& columns() const { return h->component<ColumnsController>("Columns"); }
    ColumnsController::BlockList& list(int column) const { return columns().objectsForColumn(column); }
    engine::GameObject& newest(int column) const { return *list(column).at(list(column).size() - 1)->Type; }
    int newestColor(int column) const { return list(column).at(list(column).size() - 1)->Color; }
    static bool landed(const engine::GameObject& block) {
        return block.requireComponent<engine::Rigidbody>().isKinematic();
    }
    int landedCount(int column) const {
        int n = 0;
        for (auto& r : list(column))
            if (r->Type && landed(*r->Type)) ++n;
        return n;
    }

    /// Gives the falling block of a column a colour index, as taps would.
    void paint(int column, int color) {
        auto& l = list(column);
        l.at(l.size() - 1)->Color = color;
        Probe::recolorBlock(columns(), column, int(l.size()) - 1);
    }

    /// Lands the falling block of a column on the top of its stack (or the floor)
    /// through the block's own contact step.
    void land(int column) {
        h->scene().runSetups();  // as the engine does before the next physics step
        auto& l = list(column);
        ASSERT_FALSE(l.empty());
        engine::GameObject& block = *l.back()->Type;
        ASSERT_FALSE(landed(block)) << "column " << column << " has no falling block";
        const int below = int(l.size()) - 1;
        engine::GameObject& anchor = *columns().columns.at(std::size_t(column));
        block.setPosition({anchor.position().x, 4.0f + 8.0f * float(below), anchor.position().z});
        engine::GameObject& other = below > 0 ? *l.at(std::size_t(below - 1))->Type : h->object("Floor");
        block.requireComponent<BlockController>().onCollisionEnter(other);
    }
    void landAs(int column, int color) {
        paint(column, color);
        land(column);
    }

    /// Makes the falling block of a column count as landed without reporting it
    /// (for driving spawnBlocks directly).
    void settle(int column) {
        for (auto& r : list(column)) r->Type->requireComponent<engine::Rigidbody>().setKinematic(true);
    }

    /// True once the Bullet back end is in: bodies join the world at the first step.
    bool realPhysics() const { return engine::PhysicsWorld::current().bodyCount() > 0; }
};

}  // namespace test
}  // namespace huedrop
