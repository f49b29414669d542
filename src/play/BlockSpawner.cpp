/*
 * Decides when a column gets a block and what that block is, and runs what follows a landing. A
 * landing goes in a fixed order: shake, break search, recount, next spawn, so that the spawn's
 * check for a full column sees the counts left after the breaks. The lists, counts and gravity it
 * works on belong to ColumnsController, and other helpers read and change them too.
 */
#include "play/BlockSpawner.h"

#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "play/BlockController.h"
#include "play/CameraShake.h"
#include "play/ColumnsController.h"

#include <algorithm>
#include <numeric>

namespace huedrop {

bool BlockSpawner::overflowing() const {
    // These are the counts of the latest recount, so a falling block is not in them. One column at
    // the limit stops spawning in the others as well.
    const std::vector<int>& counts = field_.blocksPerColumn;
    return (counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end())) >= field_.gameoverLimit;
}

bool BlockSpawner::countdownSpent() const {
    const std::vector<int>& spawns = field_.columnSpawns;
    return std::accumulate(spawns.begin(), spawns.end(), 0) >= field_.originalCountdown;
}

void BlockSpawner::spawn(int column) {
    ColumnsController& f = field_;
    if (overflowing()) return;
    if (countdownSpent() && !f.infiniteGame) return;
    ColumnsController::BlockList& list = f.objectsForColumn(column);
    for (auto& record : list)
        if (record->Type && !f.isLanded(*record)) return;

    // Raised before it is used, so a column's first block has n = 1. With amounts of 10 and 20,
    // say, blocks 1 to 9 are stage 0, blocks 10 to 19 stage 1 and later ones stage 2.
    const int n = ++f.columnSpawns.at(std::size_t(column));
    const int stage = n < f.gravitySpawnAmount.at(0) ? 0 : n < f.gravitySpawnAmount.at(1) ? 1 : 2;
    const int r = engine::Random::range(0, f.maxRandomGravity.at(std::size_t(stage)));
    const float spawnGravity = f.gravity + float(r);
    // Gravity is shared by the whole world: this spawn also changes the fall of blocks already in
    // the air in other columns. The random part is not kept in f.gravity.
    engine::Physics::setGravity({0.0f, spawnGravity, 0.0f});

    int index = engine::Random::range(0, f.amountOfColors);
    engine::GameObject& anchor = *f.columns.at(std::size_t(column));
    const glm::vec3 a = anchor.position();
    const float y = engine::Random::range(a.y - float(f.randomBlockHeight), a.y + float(f.randomBlockHeight));

    bool stone = false;
    if (f.infiniteGame) {
        // Every fourth block of the column, once past the threshold. With stoneSpawnAfter at 20,
        // the quarter is 5, so blocks 21, 25 and 29 are stones.
        stone = n > f.stoneSpawnAfter && (n - f.stoneSpawnAfter / 4) % 4 == 0;
    } else {
        stone = std::any_of(f.stonesPerColumn.begin(), f.stonesPerColumn.end(),
                            [&](const std::shared_ptr<StonePlanner::Stone>& s) { return s->Column == column && s->Number == n; });
    }
    // start() adds the stone's material last, so this index equals amountOfColors, which is how a
    // tap recognises a stone.
    if (stone) index = int(f.colors.size()) - 1;

    engine::GameObject& block = f.gameObject().scene().instantiate(f.Block, {a.x, y, a.z}, glm::vec3(0.0f));
    block.requireComponent<BlockController>().column = column;
    auto record = std::make_shared<ColumnsController::blockObject>();
    record->Type = block.handle();
    record->Color = index;
    // Added at the end, which keeps the list in order from the bottom block up; the break search
    // takes neighbours in the list for neighbours in the column.
    list.push_back(record);
    block.requireComponent<engine::MeshRenderer>().material = f.colors.at(std::size_t(index));
    block.setParent(&anchor, true);
    block.child(0).requireComponent<engine::ParticleSystem>().startColor = f.colorCodes.at(std::size_t(index));
    block.child(1).requireComponent<engine::ParticleSystem>().startColor = f.colorCodes.at(std::size_t(index));

    // Divided by the columns, so one spawn in each of them adds up to one full incrementGravity.
    // This block's gravity is already set; the change counts from the next spawn.
    if (f.gravity > float(f.maxGravity)) f.gravity -= f.incrementGravity / float(f.amountOfColumns);
    // Fields are built only for a log that is kept: spawns, breaks and scores come several times a second.
    if (engine::EventLog::wants("spawn"))
        engine::EventLog::emit("spawn", {{"column", column}, {"n", n}, {"color", index}, {"stone", stone},
                                         {"gravity", spawnGravity}});
    f.startRoutine(f.scoring_.countAfterSpawn());
}

void BlockSpawner::landed(int column) {
    if (field_.gameover) return;
    field_.startRoutine(field_.Camera->requireComponent<CameraShake>().Shake(0.1f, 0.1f));
    field_.breaks_.breakThrees(column);
    recount(false);
    spawn(column);
}

void BlockSpawner::recount(bool checkCollisions) {
    ColumnsController& f = field_;
    std::vector<int> counts(std::size_t(std::max(f.amountOfColumns, 0)), 0);
    for (int i = 0; i < int(f.columns.size()); ++i) {
        for (auto& record : f.objectsForColumn(i)) {
            engine::GameObject* object = record->Type.get();
            if (!object) continue;
            auto& body = object->requireComponent<engine::Rigidbody>();
            if (body.isKinematic()) counts.at(std::size_t(i)) += 1;
            // Undoes the switch-off a block got when another landed on it. Blocks taken out by a
            // break have left the list, so they stay without collisions.
            if (checkCollisions) body.setDetectCollisions(true);
        }
    }
    f.blocksPerColumn = counts;
}

bool BlockSpawner::stopped() const {
    // Newest first: a column's falling block is its last, below it lie the landed
    // ones, and an endless play asks this every frame.
    for (int i = 0; i < int(field_.columns.size()); ++i) {
        const ColumnsController::BlockList& list = field_.objectsForColumn(i);
        for (auto record = list.rbegin(); record != list.rend(); ++record)
            if ((*record)->Type && !field_.isLanded(**record)) return false;
    }
    return true;
}

}  // namespace huedrop
