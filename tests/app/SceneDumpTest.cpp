/*
 * Checks the JSON picture of the running game that SceneDump::capture returns and SceneDump::write
 * puts out. Capture takes no arguments: it reads the current scene, the level parameters and the
 * stored records from shared state, so a test prepares these first, starting with the harness. Two
 * tests load the same hand-built scene and compare the dump with what the builder set. The last
 * one follows a dump through write, to standard output and to a path that cannot be written.
 */
#include "app/SceneDump.h"

#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/GameManager.h"
#include "support/GameHarness.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace huedrop::app {
namespace {

// A scene holding one of each kind of component the dump shows, and a hidden branch.
void buildDumpScene(engine::Scene& scene) {
    auto& root = scene.createObject("Root");
    root.setTag("Holder");
    // This offset is what tells world from local positions in the dump: Label at local (10, 0, 0)
    // must come out at (11, 2, 3).
    root.setLocalPosition({1, 2, 3});
    auto& label = scene.createObject("Label", &root);
    label.setLocalPosition({10, 0, 0});
    label.addComponent<engine::Text>().text = "<b>LEVEL</b> 3";
    auto& panel = scene.createObject("Panel", &root);
    // Only Panel is switched off. Inner below it keeps its own active flag but is inactive in the
    // hierarchy, and the dump must show both facts.
    panel.setActive(false);
    auto& image = panel.addComponent<engine::Image>();
    // The fractions used in this scene, such as 0.5 and 0.25, are exact in binary, so the floats
    // equal the JSON doubles without a tolerance. A value like 0.1 would not.
    image.color = {0.5f, 0.25f, 1.0f, 0.0f};
    auto& group = panel.addComponent<engine::CanvasGroup>();
    group.alpha = 0.5f;
    group.interactable = false;
    panel.addComponent<engine::Button>().interactable = false;
    auto& inner = scene.createObject("Inner", &panel);
    inner.addComponent<engine::SpriteRenderer>().color = {1, 1, 1, 0.25f};
    auto& block = scene.createObject("Block");
    // Collision detection is left untouched, so the dump's true for it is the component's default.
    // The same holds for blocksRaycasts on the canvas group.
    auto& body = block.addComponent<engine::Rigidbody>();
    body.setKinematic(true);
    body.setUseGravity(false);
    auto& mesh = block.addComponent<engine::MeshRenderer>();
    mesh.material = std::make_shared<engine::Material>(engine::Material{"redBlock", engine::Color::white()});
    mesh.enabled = false;
    scene.createObject("Plain");
}

TEST(SceneDump, ShowsTheSceneItsStateAndEveryObjectWithItsComponents) {
    test::GameHarness harness;
    engine::SceneManager::current().registerScene("Dump", buildDumpScene);
    GameManager::levelParameters = GameManager::buildLevelParameters("0102");
    engine::PrefStore::current().setInt("0102", 7);
    harness.load("Dump");
    harness.frames(3);

    const nlohmann::json d = SceneDump::capture();
    EXPECT_EQ(d["scene"], "Dump");
    // The load adds nothing to the count: only the three frames run after it show.
    EXPECT_EQ(d["frame"], 3);
    EXPECT_EQ(d["timeScale"], 1.0);
    EXPECT_EQ(d["levelParameters"]["level"], "0102");
    EXPECT_EQ(d["levelParameters"]["countdown"], "027");
    // Adding or dropping a level parameter changes this count and has to be matched here.
    EXPECT_EQ(d["levelParameters"].size(), 9u);
    EXPECT_EQ(d["records"], nlohmann::json({{"0102", 7}}));

    // Only objects without a parent stand at the top, in the order they were created: Root, Block,
    // Plain. The others are nested under their parent's children.
    ASSERT_EQ(d["objects"].size(), 3u);
    const auto& root = d["objects"][0];
    EXPECT_EQ(root["name"], "Root");
    EXPECT_EQ(root["tag"], "Holder");
    EXPECT_EQ(root["active"], true);
    EXPECT_EQ(root["activeInHierarchy"], true);
    EXPECT_EQ(root["position"], nlohmann::json({1.0, 2.0, 3.0}));
    // An object with none of the dumped components still gets an empty object here, whereas
    // missing children give an empty array.
    EXPECT_EQ(root["components"], nlohmann::json::object());
    ASSERT_EQ(root["children"].size(), 2u);

    const auto& label = root["children"][0];
    EXPECT_EQ(label["position"], nlohmann::json({11.0, 2.0, 3.0}));  // world position
    // The text is dumped raw, with its markup tags.
    EXPECT_EQ(label["components"], nlohmann::json({{"text", "<b>LEVEL</b> 3"}}));
    EXPECT_EQ(label["children"], nlohmann::json::array());

    const auto& panel = root["children"][1];
    EXPECT_EQ(panel["active"], false);
    EXPECT_EQ(panel["activeInHierarchy"], false);
    // An image that was given no sprite shows null instead of losing the key.
    EXPECT_EQ(panel["components"]["image"], nlohmann::json({{"sprite", nullptr}, {"color", {0.5, 0.25, 1.0, 0.0}}}));
    EXPECT_EQ(panel["components"]["canvasGroup"], nlohmann::json({{"alpha", 0.5}, {"interactable", false}, {"blocksRaycasts", true}}));
    EXPECT_EQ(panel["components"]["button"], nlohmann::json({{"interactable", false}}));
    const auto& inner = panel["children"][0];
    EXPECT_EQ(inner["active"], true);
    EXPECT_EQ(inner["activeInHierarchy"], false);
    EXPECT_EQ(inner["components"]["sprite"], nlohmann::json({{"color", {1.0, 1.0, 1.0, 0.25}}}));

    const auto& block = d["objects"][1];
    EXPECT_EQ(block["components"]["rigidbody"], nlohmann::json({{"kinematic", true}, {"useGravity", false}, {"detectCollisions", true}}));
    // A disabled renderer is still listed, with its state and its material's name.
    EXPECT_EQ(block["components"]["meshRenderer"], nlohmann::json({{"enabled", false}, {"material", "redBlock"}}));
    EXPECT_EQ(d["objects"][2]["name"], "Plain");
}

TEST(SceneDump, NoLevelParametersIsNullAndADestroyedObjectIsLeftOut) {
    test::GameHarness harness;
    engine::SceneManager::current().registerScene("Dump", buildDumpScene);
    harness.load("Dump");
    harness.scene().destroy(harness.object("Block"));
    // A frame runs between destroy and capture; the test says nothing about a dump taken before
    // that frame ends.
    harness.frame();
    const nlohmann::json d = SceneDump::capture();
    // Nothing was set here, so the parameters are null as a whole, while the records are an empty
    // object.
    EXPECT_TRUE(d["levelParameters"].is_null());
    EXPECT_EQ(d["records"], nlohmann::json::object());
    ASSERT_EQ(d["objects"].size(), 2u);
    EXPECT_EQ(d["objects"][1]["name"], "Plain");
}

TEST(SceneDump, WritesOneLineToStandardOutputAndRefusesAFolder) {
    test::GameHarness harness;
    harness.load("Main");
    ::testing::internal::CaptureStdout();
    // Tries out whether capturing works before relying on it. The flush matters because the
    // capture sees only what has left the C buffer. Reading the result also ends the capture, so a
    // new one is started for the real dump.
    std::fputs("probe\n", stdout);
    std::fflush(stdout);
    if (::testing::internal::GetCapturedStdout().empty())
        GTEST_SKIP() << "standard output cannot be captured here (a redirected descriptor sees nothing under node)";
    ::testing::internal::CaptureStdout();
    SceneDump::write(SceneDump::capture(), "-");
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(out.empty());
    // The first newline is also the last character: the dump is a single line, and it is
    // terminated.
    EXPECT_EQ(out.find('\n'), out.size() - 1);
    EXPECT_EQ(nlohmann::json::parse(out)["scene"], "Main");
    // The root path is a folder, so it cannot be opened as an output file.
    EXPECT_THROW(SceneDump::write(SceneDump::capture(), "/"), std::runtime_error);
}

}  // namespace
}  // namespace huedrop::app
