#include "support/engine/EngineFixture.h"

#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

#include <glm/gtc/epsilon.hpp>

namespace engine::test {
namespace {

bool near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST(GameObjectTest, TreeByIndexAndOutOfRangeChildIsAnErrorNotACrash) {
    Scene scene("t");
    GameObject& root = scene.createObject("root");
    GameObject& a = scene.createObject("a", &root);
    GameObject& b = scene.createObject("b", &root);
    EXPECT_EQ(root.childCount(), 2);
    EXPECT_EQ(&root.child(0), &a);
    EXPECT_EQ(&root.child(1), &b);
    EXPECT_THROW(root.child(2), std::out_of_range);
    EXPECT_THROW(root.child(-1), std::out_of_range);
    EXPECT_EQ(b.path(), "root/b");
    EXPECT_EQ(scene.findPath("root/b"), &b);
}

TEST(GameObjectTest, ReparentingKeepsTheWorldPosition) {
    Scene scene("t");
    GameObject& anchor = scene.createObject("anchor");
    anchor.setLocalPosition({13, 100, 0});
    GameObject& block = scene.createObject("block");
    block.setPosition({13, 90, 5});
    block.setParent(&anchor, true);
    EXPECT_TRUE(near(block.position(), {13, 90, 5}));
    EXPECT_TRUE(near(block.localPosition(), {0, -10, 5}));
    anchor.setLocalPosition({26, 100, 0});
    EXPECT_TRUE(near(block.position(), {26, 90, 5})) << "a child follows its parent";
    EXPECT_THROW(anchor.setParent(&block), std::invalid_argument) << "no cycles";
}

TEST(GameObjectTest, FindSeesOnlyActiveObjectsAndActiveInHierarchyFollowsAncestors) {
    Scene scene("t");
    GameObject& panel = scene.createObject("panel");
    GameObject& label = scene.createObject("label", &panel);
    panel.setActive(false);
    EXPECT_TRUE(label.activeSelf());
    EXPECT_FALSE(label.activeInHierarchy());
    EXPECT_EQ(scene.find("label"), nullptr);
    EXPECT_EQ(scene.findPath("panel/label"), &label) << "paths reach inactive objects";
    panel.setActive(true);
    EXPECT_EQ(scene.find("label"), &label);
}

TEST(GameObjectTest, RequireNamesWhatIsMissing) {
    Scene scene("t");
    GameObject& o = scene.createObject("thing");
    try {
        o.requireComponent<Scene>();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("thing"), std::string::npos);
    }
    EXPECT_THROW(scene.require("nothing"), std::runtime_error);
}

class DelayedDestroyTest : public EngineFixture {};

TEST_F(DelayedDestroyTest, GoesAfterTheDelayInGameTimeAndNotWhilePaused) {
    Handle<GameObject> h;
    loadScene([&](Scene& s) {
        GameObject& o = s.createObject("block");
        s.destroy(o, 1.0);
        h = o.handle();
    });
    frames(59);
    EXPECT_TRUE(h.alive()) << "59 frames are less than a second";
    Time::setTimeScale(0);
    frames(600);
    EXPECT_TRUE(h.alive()) << "the wait stands still at time scale 0";
    Time::setTimeScale(1);
    frame();
    EXPECT_FALSE(h.alive());
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_THROW(h->name(), std::runtime_error) << "a dead handle is an error, not a dangling pointer";
}

}  // namespace
}  // namespace engine::test
