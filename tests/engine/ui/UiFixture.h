#pragma once

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace engine::test {

/// A fresh engine with an interface scene built by the test: frames at 60 per
/// second, the pointer fed before each frame as the window back end does.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override { startEngine(540, 960); }
    void TearDown() override {
        Engine::shutdown();
        SceneManager::current().reset();
    }

    void startEngine(int width, int height) {
        Engine::Options options;
        options.seed = 3;
        options.screenWidth = width;
        options.screenHeight = height;
        Engine::start(options);
        SceneManager::current().reset();
    }

    /// Builds the scene "UI" holding an EventSystem and a root canvas, loads it, and returns the canvas object.
    GameObject& loadCanvas(const std::function<void(Scene&, GameObject& canvas)>& build = {}) {
        SceneManager::current().registerScene("UI", [build](Scene& s) {
            s.createObject("EventSystem").addComponent<EventSystem>();
            GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<Canvas>();
            canvas.addComponent<RectTransform>().stretch();
            if (build) build(s, canvas);
        });
        SceneManager::current().loadScene("UI");
        SceneManager::current().applyPendingLoad();
        return scene().require("Canvas");
    }
    Scene& scene() const { return *SceneManager::current().activeScene(); }
    EventSystem& events() const { return *scene().findComponent<EventSystem>(); }

    /// An element under parent: a rectangle of size (in reference pixels) whose centre sits at
    /// `centre` (reference pixels from the parent's top-left corner).
    static GameObject& element(Scene& s, GameObject& parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
        GameObject& o = s.createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
        rt.anchoredPosition = centre;
        rt.sizeDelta = size;
        return o;
    }
    /// A button element that counts its clicks in `clicks`.
    static GameObject& button(Scene& s, GameObject& parent, const std::string& name, glm::vec2 centre, glm::vec2 size,
                              int* clicks) {
        GameObject& o = element(s, parent, name, centre, size);
        o.addComponent<Button>().bind([clicks] { ++*clicks; });
        return o;
    }

    void frame(const std::function<void(Input&)>& feed = {}, double seconds = 1.0 / 60.0) {
        Input& input = Input::current();
        input.beginFrame();
        if (feed) feed(input);
        Engine::loop().frame(seconds);
    }
    void frames(int n, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) frame({}, seconds);
    }
    void press(glm::vec2 at) { frame([at](Input& in) { in.press(at); }); }
    void move(glm::vec2 to) { frame([to](Input& in) { in.move(to); }); }
    void release(glm::vec2 at) { frame([at](Input& in) { in.release(at); }); }
    void tap(glm::vec2 at) {
        press(at);
        release(at);
    }
    /// Press at `from`, move there in steps of at most 20 pixels, release at `to`.
    void drag(glm::vec2 from, glm::vec2 to) {
        press(from);
        const glm::vec2 delta = to - from;
        const int steps = std::max(1, static_cast<int>(glm::length(delta) / 20.0f));
        for (int i = 1; i <= steps; ++i) move(from + delta * (static_cast<float>(i) / static_cast<float>(steps)));
        release(to);
    }
};

}  // namespace engine::test
