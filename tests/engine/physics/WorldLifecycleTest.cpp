// Bodies join the world where their object stands at the next step, follow
// objects that code moves, and leave with their components.

#include "PhysicsFixture.h"

#include "engine/scene/Prefab.h"

namespace physics_test {
namespace {

class WorldLifecycleTest : public PhysicsTest {};

TEST_F(WorldLifecycleTest, InstantiatedBlockJoinsWhereItWasPlaced) {
    world().setGravity({0.0f, -10.0f, 0.0f});
    floor();
    GameObject& anchor = scene().createObject("Anchor");
    anchor.setPosition({30.0f, 40.0f, 0.0f});
    // Built at the origin (inside the floor), then placed and re-parented keeping its world position.
    Prefab prefab{"Block", [](GameObject& o) {
                      o.setTag("Block");
                      o.addComponent<BoxCollider>().size = glm::vec3{10.0f};
                      o.addComponent<Rigidbody>().setVerticalOnly(true);
                      o.addComponent<Recorder>();
                  }};
    GameObject& b = scene().instantiate(prefab, {30.0f, 60.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    b.setParent(&anchor, true);
    EXPECT_EQ(world().bodyCount(), 0u) << "nothing joins before a step";
    steps(1);
    EXPECT_EQ(world().bodyCount(), 2u);
    EXPECT_NEAR(b.position().x, 30.0f, 1e-4f);
    EXPECT_NEAR(b.position().y, 60.0f - 10.0f * 0.02f * 0.02f, 1e-4f);
    EXPECT_NEAR(b.localPosition().y, b.position().y - 40.0f, 1e-4f) << "the body writes world positions";
    EXPECT_TRUE(b.getComponent<Recorder>()->hits.empty()) << "it never met the floor at the origin";
}

TEST_F(WorldLifecycleTest, CodeMovesStaticAndKinematicBodies) {
    world().setGravity({0.0f, -300.0f, 0.0f});
    GameObject& ground = floor();
    GameObject& platform = block("Platform", {0.0f, 5.0f, 0.0f}, 10.0f, true);
    steps(1);
    ground.setPosition({0.0f, -100.5f, 0.0f});      // floor top now at -100
    platform.setPosition({40.0f, 5.0f, 0.0f});      // out of the first block's way
    auto& first = block("First", {0.0f, 40.0f, 0.0f}).addComponent<Lander>();
    auto& second = block("Second", {40.0f, 40.0f, 0.0f}).addComponent<Lander>();
    steps(150);
    ASSERT_TRUE(first.landed && second.landed);
    EXPECT_EQ(first.hits.at(0).other, "Floor");
    EXPECT_NEAR(first.gameObject().position().y, -95.0f, 0.2f);
    EXPECT_EQ(second.hits.at(0).other, "Platform");
    EXPECT_NEAR(second.gameObject().position().y, 15.0f, 0.2f);
}

// Bodies left alone for a while are skipped by the per-step bookkeeping; code
// that then moves a parent, resizes a collider or hides an ancestor is still seen.
TEST_F(WorldLifecycleTest, BodiesAtRestFollowWhatCodeDoesToThemLater) {
    world().setGravity({0.0f, -300.0f, 0.0f});
    floor();
    GameObject& mount = scene().createObject("Mount");
    GameObject& platform = block("Platform", {0.0f, 5.0f, 0.0f}, 10.0f, true);
    platform.setParent(&mount);
    GameObject& shelf = scene().createObject("Shelf");
    shelf.setTag("Ground");
    shelf.setPosition({40.0f, 10.0f, 0.0f});
    shelf.addComponent<BoxCollider>().size = {10.0f, 2.0f, 10.0f};
    GameObject& hidden = scene().createObject("Hidden");
    GameObject& ledge = block("Ledge", {80.0f, 5.0f, 0.0f}, 10.0f, true);
    ledge.setParent(&hidden);
    steps(120);

    mount.setPosition({0.0f, 50.0f, 0.0f});                                 // platform top now at 60
    shelf.requireComponent<BoxCollider>().size = {10.0f, 20.0f, 10.0f};      // shelf top now at 20
    hidden.setActive(false);                                                 // the ledge leaves the world
    auto& onPlatform = block("A", {0.0f, 120.0f, 0.0f}).addComponent<Lander>();
    auto& onShelf = block("B", {40.0f, 120.0f, 0.0f}).addComponent<Lander>();
    auto& pastLedge = block("C", {80.0f, 120.0f, 0.0f}).addComponent<Lander>();
    steps(150);
    ASSERT_TRUE(onPlatform.landed && onShelf.landed && pastLedge.landed);
    EXPECT_EQ(onPlatform.hits.at(0).other, "Platform");
    EXPECT_NEAR(onPlatform.gameObject().position().y, 65.0f, 0.2f);
    EXPECT_EQ(onShelf.hits.at(0).other, "Shelf");
    EXPECT_NEAR(onShelf.gameObject().position().y, 25.0f, 0.2f);
    EXPECT_EQ(pastLedge.hits.at(0).other, "Floor");
    EXPECT_NEAR(pastLedge.gameObject().position().y, 5.0f, 0.2f);
}

// What a break does to a stack that rested long enough for its landed blocks
// to be left alone: the top block goes, the one below is felt again, and a
// block that is let go again falls.
TEST_F(WorldLifecycleTest, LandedBlocksAtRestAreMetAgainAfterABreak) {
    world().setGravity({0.0f, -300.0f, 0.0f});
    floor();
    auto& bottom = block("Bottom", {0.0f, 30.0f, 0.0f}).addComponent<Lander>();
    steps(80);
    auto& top = block("Top", {0.0f, 60.0f, 0.0f}).addComponent<Lander>();
    steps(80);
    ASSERT_TRUE(bottom.landed && top.landed);
    ASSERT_FALSE(bottom.body().detectCollisions()) << "a landing switches off the block below";
    auto& loose = block("Loose", {40.0f, 30.0f, 0.0f}).addComponent<Lander>();
    steps(300);
    ASSERT_TRUE(loose.landed);

    scene().destroy(top.gameObject());
    bottom.body().setDetectCollisions(true);
    loose.gameObject().setPosition({40.0f, 80.0f, 0.0f});
    loose.landed = false;
    loose.body().setKinematic(false);
    auto& next = block("Next", {0.0f, 80.0f, 0.0f}).addComponent<Lander>();
    steps(150);
    ASSERT_TRUE(next.landed);
    EXPECT_EQ(next.hits.at(0).other, "Bottom");
    EXPECT_NEAR(next.gameObject().position().y, 15.0f, 0.2f);
    ASSERT_TRUE(loose.landed) << "a kinematic body made dynamic again falls";
    EXPECT_EQ(loose.hits.back().other, "Floor");
    EXPECT_NEAR(loose.gameObject().position().y, 5.0f, 0.2f);
}

TEST_F(WorldLifecycleTest, DestroyingObjectsEmptiesTheWorld) {
    floor();
    std::vector<GameObject*> blocks;
    for (int i = 0; i < 10; ++i) blocks.push_back(&block("B" + std::to_string(i), {15.0f * i, 30.0f, 0.0f}));
    GameObject& lonely = scene().createObject("Shapeless");
    lonely.addComponent<Rigidbody>();
    steps(1);
    EXPECT_EQ(world().bodyCount(), 12u);
    scene().destroy(*blocks[3]);
    steps(1);
    EXPECT_EQ(world().bodyCount(), 11u);
    // Made but never stepped: must not linger as a waiting body.
    block("Late", {0.0f, 90.0f, 0.0f});
    SceneManager::current().unload();
    EXPECT_EQ(world().bodyCount(), 0u);
    EXPECT_TRUE(world().step(0.02).empty());
    EXPECT_EQ(world().bodyCount(), 0u);
}

TEST_F(WorldLifecycleTest, RigidbodyWithoutColliderMovesButTouchesNothing) {
    world().setGravity({0.0f, -100.0f, 0.0f});
    floor();
    GameObject& o = scene().createObject("Shapeless");
    o.setPosition({0.0f, 10.0f, 0.0f});
    auto& log = o.addComponent<Recorder>();
    o.addComponent<Rigidbody>();
    steps(50);
    EXPECT_TRUE(log.hits.empty());
    EXPECT_LT(o.position().y, -10.0f);
}

TEST_F(WorldLifecycleTest, ColliderAddedAfterTheBodyIsItsShape) {
    world().setGravity({0.0f, -300.0f, 0.0f});
    floor();
    GameObject& o = scene().createObject("Late");
    o.setPosition({0.0f, 30.0f, 0.0f});
    o.setLocalScale({2.0f, 2.0f, 2.0f});
    o.addComponent<Rigidbody>().setVerticalOnly(true);
    auto& log = o.addComponent<Recorder>();
    o.addComponent<BoxCollider>().size = glm::vec3{4.0f};  // 8 units once scaled
    steps(100);
    EXPECT_EQ(world().bodyCount(), 2u);
    ASSERT_EQ(log.hits.size(), 1u);
    EXPECT_NEAR(o.position().y, 4.0f, 0.2f);
}

TEST_F(WorldLifecycleTest, InactiveObjectLeavesTheWorldUntilShownAgain) {
    world().setGravity({0.0f, -300.0f, 0.0f});
    floor();
    GameObject& b = block("B", {0.0f, 30.0f, 0.0f});
    steps(1);
    b.setActive(false);
    steps(20);
    EXPECT_EQ(world().bodyCount(), 1u);
    const float held = b.position().y;
    EXPECT_GT(held, 25.0f) << "a hidden object does not fall";
    b.setActive(true);
    steps(100);
    EXPECT_EQ(world().bodyCount(), 2u);
    EXPECT_NEAR(b.position().y, 5.0f, 0.2f);
}

}  // namespace
}  // namespace physics_test
