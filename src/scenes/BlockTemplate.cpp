/*
 * Describes how to assemble a block: blockTemplate() returns a prefab whose build function fills
 * the object it is given with its body, mesh, controller and effects. That function captures
 * nothing, so it depends only on that object and the shared art. The effects are child objects
 * made in a fixed order, trail, landing, break and dust, and anything that finds them by index
 * relies on it.
 */
#include "scenes/BlockTemplate.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "play/BlockController.h"
#include "play/BlockLook.h"
#include "scenes/Art.h"
#include "scenes/GameSceneLayout.h"

namespace huedrop {

namespace {
// The child is created in the block's own scene with the block as parent, so it moves and scales
// with it. The reference returned is to the new component, not to the child.
engine::ParticleSystem& effect(engine::GameObject& block, const char* name) {
    engine::GameObject& child = block.scene().createObject(name, &block);
    return child.addComponent<engine::ParticleSystem>();
}
}  // namespace

engine::Prefab blockTemplate() {
    engine::Prefab prefab;
    prefab.name = "Block";
    prefab.build = [](engine::GameObject& block) {
        block.setTag("Block");
        block.setLocalScale(glm::vec3(gamelayout::blockEdge));
        block.addComponent<engine::BoxCollider>();
        auto& body = block.addComponent<engine::Rigidbody>();
        body.setMass(1.0f);
        body.setVerticalOnly(true);
        // Blocks reach well over a block's edge per physics step at high gravity.
        body.setContinuous(true);
        auto& mesh = block.addComponent<engine::MeshRenderer>();
        mesh.mesh = engine::Mesh::Cube;
        mesh.material = art::material(art::BlockColor::Blue);
        block.addComponent<BlockController>().clip1 = art::sound(art::Sound::Land);

        // The trail is the only effect started here; the other three are just set up. At 40
        // particles a second living 0.3 s each, about 12 are in the air at once.
        auto& trail = effect(block, "Trail");
        trail.settings.looping = true;
        trail.settings.rate = 40.0f;
        trail.settings.lifetime = 0.3f;
        trail.settings.speed = 2.0f;
        trail.settings.size = 2.5f;
        trail.settings.playOnAwake = true;
        trail.play();

        auto& landing = effect(block, "Landing");
        landing.settings.burstCount = 16;
        landing.settings.speed = 12.0f;
        landing.settings.size = 1.2f;

        // Never recoloured: one look for every break, a warm sparkle that
        // flies out and falls away, bright on every background.
        auto& breaking = effect(block, "Break");
        breaking.settings.burstCount = 40;
        breaking.settings.speed = 26.0f;
        breaking.settings.size = 2.4f;
        breaking.settings.lifetime = 0.7f;
        breaking.settings.gravity = 45.0f;
        breaking.startColor = engine::Color{1.0f, 0.93f, 0.7f, 1.0f};

        // Kicked up where the block meets what it lands on.
        engine::ParticleSystem& dust = effect(block, "Dust");
        // Local units are scaled by the block's edge, so -0.5 is half an edge below the centre, at
        // the bottom face.
        dust.gameObject().setLocalPosition({0.0f, -0.5f, 0.0f});
        dust.settings.burstCount = 10;
        dust.settings.speed = 9.0f;
        dust.settings.size = 2.6f;
        dust.settings.lifetime = 0.45f;
        // The opposite sign to the break's gravity, so dust drifts up instead of falling.
        dust.settings.gravity = -8.0f;
        dust.startColor = engine::Color{0.95f, 0.93f, 0.88f, 0.55f};
        block.addComponent<BlockLook>();
    };
    return prefab;
}

}  // namespace huedrop
