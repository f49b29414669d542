#pragma once

// A real scene driven by the engine's frame loop, with the few bodies the
// physics tests need: a static floor, boxes, and behaviours that record or
// land the way the game's falling blocks do.

#include "engine/app/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

struct Hit {
    std::string other;
    glm::vec3 position;  // this object's world position when the event came
    long long step;      // physics steps run so far, this one included
};

/// Writes down every first-contact event its object gets.
class Recorder : public Behaviour {
public:
    std::vector<Hit> hits;
    void onCollisionEnter(GameObject& other) override {
        hits.push_back({other.name(), gameObject().position(), Engine::loop().physicsSteps()});
    }
};

/// Falls like a game block: pushes itself down with the world's gravity every
/// physics step, and on its first contact with a "Block" or the "Ground" it
/// freezes as kinematic and switches off detection of the block below.
class Lander : public Recorder {
public:
    bool push = true;
    bool landed = false;
    void fixedUpdate() override {
        if (!landed && push) body().addForce({0.0f, Physics::gravity().y, 0.0f}, ForceMode::Force);
    }
    void onCollisionEnter(GameObject& other) override {
        Recorder::onCollisionEnter(other);
        if (landed || (!other.compareTag("Block") && !other.compareTag("Ground"))) return;
        landed = true;
        body().setUseGravity(false);
        body().setKinematic(true);
        if (other.compareTag("Block"))
            if (auto* below = other.getComponent<Rigidbody>()) below->setDetectCollisions(false);
    }
    Rigidbody& body() { return gameObject().requireComponent<Rigidbody>(); }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::current().reset();
        Engine::Options options;
        options.seed = 7;
        Engine::start(options);
        SceneManager::current().registerScene("Physics", [](Scene&) {});
        SceneManager::current().loadScene("Physics");
        SceneManager::current().applyPendingLoad();
    }
    void TearDown() override { SceneManager::current().reset(); }

    static Scene& scene() { return *SceneManager::current().activeScene(); }
    static PhysicsWorld& world() { return PhysicsWorld::current(); }
    /// Runs frames of one physics step each.
    static void steps(int count) {
        for (int i = 0; i < count; ++i) Engine::loop().frame(Clock::fixedDeltaTime);
    }

    /// A static box whose top face is at y = top.
    static GameObject& floor(float top = 0.0f, float thickness = 1.0f, float width = 200.0f) {
        GameObject& o = scene().createObject("Floor");
        o.setTag("Ground");
        o.setPosition({0.0f, top - thickness / 2, 0.0f});
        o.addComponent<BoxCollider>().size = {width, thickness, width};
        return o;
    }

    /// A cube of the given edge with a Rigidbody (dynamic unless kinematic is asked).
    static GameObject& block(const std::string& name, glm::vec3 position, float edge = 10.0f,
                             bool kinematic = false) {
        GameObject& o = scene().createObject(name);
        o.setTag("Block");
        o.setPosition(position);
        o.addComponent<BoxCollider>().size = glm::vec3{edge};
        Rigidbody& body = o.addComponent<Rigidbody>();
        body.setVerticalOnly(true);
        body.setKinematic(kinematic);
        return o;
    }
};

}  // namespace physics_test
