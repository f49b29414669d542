#pragma once

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine::test {

/// A fresh engine per test with one scene, "Test", built by the test's builder
/// function and loaded at once; frames are stepped at 60 per second.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Options options;
        options.seed = 7;
        Engine::start(options);
        SceneManager::current().reset();
    }
    void TearDown() override {
        Engine::shutdown();
        SceneManager::current().reset();
    }

    Scene& loadScene(std::function<void(Scene&)> builder, const std::string& name = "Test") {
        SceneManager::current().registerScene(name, std::move(builder));
        SceneManager::current().loadScene(name);
        SceneManager::current().applyPendingLoad();
        return *SceneManager::current().activeScene();
    }
    void frame(double seconds = 1.0 / 60.0) {
        Input::current().beginFrame();
        Engine::loop().frame(seconds);
    }
    void frames(int n, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) frame(seconds);
    }
};

}  // namespace engine::test
