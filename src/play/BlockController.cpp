/*
 * Carries one block from its fall to its removal. While it falls, each physics step adds force;
 * the first contact with a block or the ground freezes the body and reports to ColumnsController,
 * which searches for breaks and spawns the next block before that call returns. Removal starts as
 * a flag: the next update() hides the mesh, plays the burst and starts the routine that destroys
 * the object.
 */
#include "play/BlockController.h"

#include "engine/core/EventLog.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "play/ColumnPan.h"
#include "play/ColumnsController.h"
#include "play/MotionSetting.h"

namespace huedrop {

void BlockController::start() {
    auto& source = gameObject().addComponent<engine::AudioSource>();
    collisionAudio = source.handleAs(&source);
    source.clip = clip1;
    // Nothing to do each frame until the block is removed.
    if (!remove) pauseUpdates();
}

void BlockController::fixedUpdate() {
    if (remove || collided) return;
    const float g = engine::Physics::gravity().y;
    gameObject().requireComponent<engine::Rigidbody>().addForce({0.0f, g, 0.0f}, engine::ForceMode::Force);
}

void BlockController::onCollisionEnter(engine::GameObject& other) {
    if (collided) return;
    const bool onBlock = other.compareTag("Block");
    if (!onBlock && !other.compareTag("Ground")) return;
    collided = true;
    // Landed, it pushes itself down no more.
    endFixedUpdates();
    auto& columns = gameObject().scene().require("Columns").requireComponent<ColumnsController>();
    collisionAudio->pan = columnPan(column, columns.amountOfColumns);
    collisionAudio->play();
    auto& body = gameObject().requireComponent<engine::Rigidbody>();
    body.setUseGravity(false);
    // The rest of the field reads a kinematic body as "landed", so this has to come before
    // CollisionUpdate(): the break search and the recount pass over a block that is not kinematic
    // yet.
    body.setKinematic(true);
    // The block underneath is covered now and stops colliding. When a break uncovers it,
    // recount(true) switches it on again.
    if (onBlock) other.requireComponent<engine::Rigidbody>().setDetectCollisions(false);

    // Fields are built only for a log that is kept: landings come several times a second.
    if (engine::EventLog::wants("land"))
        engine::EventLog::emit("land", {{"column", column},
                                        {"color", columns.colorOf(column, gameObject())},
                                        {"on", onBlock ? "Block" : "Ground"}});
    // If this landing completes a three, Remove() has run on this block by the time the call
    // returns. The object still exists for the lines below, since its destruction waits for
    // update() and the routine.
    columns.CollisionUpdate(column);

    gameObject().child(0).requireComponent<engine::ParticleSystem>().stop();
    MotionSetting::playBurst(gameObject().child(1).requireComponent<engine::ParticleSystem>());
}

void BlockController::update() {
    if (!remove || particlesPlayed) return;
    gameObject().requireComponent<engine::MeshRenderer>().enabled = false;
    MotionSetting::playBurst(gameObject().child(2).requireComponent<engine::ParticleSystem>());
    particlesPlayed = true;
    // What is left is the routine's: a second's wait, then the block goes.
    pauseUpdates();
    startRoutine(WaitForDestroy());
}

engine::Routine BlockController::WaitForDestroy() {
    co_await engine::waitSeconds(1);
    gameObject().scene().destroy(gameObject());
}

}  // namespace huedrop
