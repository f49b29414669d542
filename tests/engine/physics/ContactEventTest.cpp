// First-contact events: one per pair that begins to touch, to the behaviours
// of both objects, each told the other object.

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class ContactEventTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        world().setGravity({0.0f, -300.0f, 0.0f});
    }
};

TEST_F(ContactEventTest, OneEventPerNewContactToBothObjects) {
    auto& floorLog = floor().addComponent<Recorder>();
    GameObject& a = block("A", {0.0f, 30.0f, 0.0f});
    auto& aLog = a.addComponent<Recorder>();
    steps(150);  // lands and rests for well over a second
    ASSERT_EQ(aLog.hits.size(), 1u);
    EXPECT_EQ(aLog.hits[0].other, "Floor");
    ASSERT_EQ(floorLog.hits.size(), 1u);
    EXPECT_EQ(floorLog.hits[0].other, "A");
    EXPECT_EQ(floorLog.hits[0].step, aLog.hits[0].step) << "both sides hear of the contact in the same step";

    // A second body landing on the first is a new pair; the resting pair stays quiet.
    GameObject& b = block("B", {0.0f, 60.0f, 0.0f});
    auto& bLog = b.addComponent<Recorder>();
    steps(150);
    ASSERT_EQ(bLog.hits.size(), 1u);
    EXPECT_EQ(bLog.hits[0].other, "A");
    ASSERT_EQ(aLog.hits.size(), 2u);
    EXPECT_EQ(aLog.hits[1].other, "B");
    EXPECT_EQ(floorLog.hits.size(), 1u);
}

TEST_F(ContactEventTest, TouchingAgainAfterParting) {
    GameObject& a = block("A", {0.0f, 20.0f, 0.0f});
    auto& aLog = a.addComponent<Recorder>();
    floor();
    steps(100);
    ASSERT_EQ(aLog.hits.size(), 1u);
    a.setPosition({0.0f, 40.0f, 0.0f});  // lifted by code: it parts and falls again
    steps(100);
    ASSERT_EQ(aLog.hits.size(), 2u);
    EXPECT_EQ(aLog.hits[1].other, "Floor");
}

TEST_F(ContactEventTest, ANearMissIsNoContact) {
    world().setGravity({0.0f, 0.0f, 0.0f});
    floor();
    GameObject& a = block("A", {0.0f, 5.01f, 0.0f});  // hovers 0.01 above the floor
    auto& log = a.addComponent<Recorder>();
    steps(20);
    EXPECT_TRUE(log.hits.empty());
    a.getComponent<Rigidbody>()->setVelocity({0.0f, -1.0f, 0.0f});
    steps(20);
    ASSERT_EQ(log.hits.size(), 1u);
    EXPECT_NEAR(a.position().y, 5.0f, 0.05f);
}

TEST_F(ContactEventTest, KinematicResting) {
    // Laid on the floor, and sunk into it: neither is a contact.
    floor().addComponent<Recorder>();
    auto& onTop = block("OnTop", {0.0f, 5.0f, 0.0f}, 10.0f, true).addComponent<Recorder>();
    auto& sunk = block("Sunk", {30.0f, 2.0f, 0.0f}, 10.0f, true).addComponent<Recorder>();
    steps(100);
    EXPECT_TRUE(onTop.hits.empty());
    EXPECT_TRUE(sunk.hits.empty());
    EXPECT_TRUE(scene().require("Floor").getComponent<Recorder>()->hits.empty());
    EXPECT_EQ(world().bodyCount(), 3u);
}

TEST_F(ContactEventTest, FrozenBlockHearsNothingMore) {
    floor();
    auto& lander = block("A", {0.0f, 40.0f, 0.0f}).addComponent<Lander>();
    steps(150);
    ASSERT_EQ(lander.hits.size(), 1u) << "a block frozen on the floor must not keep colliding with it";
}

TEST_F(ContactEventTest, DetectionOffIsPassedThrough) {
    floor();
    GameObject& ghost = block("Ghost", {0.0f, 20.0f, 0.0f}, 10.0f, true);
    auto& ghostLog = ghost.addComponent<Recorder>();
    ghost.getComponent<Rigidbody>()->setDetectCollisions(false);
    auto& lander = block("A", {0.0f, 60.0f, 0.0f}).addComponent<Lander>();
    steps(150);
    EXPECT_TRUE(ghostLog.hits.empty());
    ASSERT_EQ(lander.hits.size(), 1u);
    EXPECT_EQ(lander.hits[0].other, "Floor");
    EXPECT_NEAR(lander.gameObject().position().y, 5.0f, 0.1f);
}

// A fixed body that touches nothing is moved by code (a column's blocks shift
// after a break) while switched off: switched on, it is met where it now is.
TEST_F(ContactEventTest, ABodyMovedWhileDetectionIsOffIsMetWhereItNowIs) {
    floor();
    GameObject& shelf = block("Shelf", {0.0f, 20.0f, 0.0f}, 10.0f, true);
    auto& shelfLog = shelf.addComponent<Recorder>();
    shelf.getComponent<Rigidbody>()->setDetectCollisions(false);
    steps(5);
    EXPECT_EQ(world().bodyCount(), 2u) << "a switched-off body still counts as one of the world's";
    shelf.setPosition({0.0f, 40.0f, 0.0f});
    steps(5);
    shelf.getComponent<Rigidbody>()->setDetectCollisions(true);
    auto& lander = block("A", {0.0f, 90.0f, 0.0f}).addComponent<Lander>();
    steps(150);
    ASSERT_EQ(lander.hits.size(), 1u);
    EXPECT_EQ(lander.hits[0].other, "Shelf");
    EXPECT_NEAR(lander.gameObject().position().y, 50.0f, 0.1f);
    EXPECT_EQ(shelfLog.hits.size(), 1u);
}

TEST_F(ContactEventTest, DynamicBodyWithDetectionOffFallsThroughTheFloor) {
    floor();
    GameObject& ghost = block("Ghost", {0.0f, 20.0f, 0.0f});
    auto& log = ghost.addComponent<Recorder>();
    ghost.getComponent<Rigidbody>()->setDetectCollisions(false);
    steps(60);
    EXPECT_TRUE(log.hits.empty());
    EXPECT_LT(ghost.position().y, -100.0f);
    // Switched back on, it collides again (here: with nothing, it is far below).
    ghost.getComponent<Rigidbody>()->setDetectCollisions(true);
    ghost.setPosition({0.0f, 20.0f, 0.0f});
    ghost.getComponent<Rigidbody>()->setVelocity({0.0f, 0.0f, 0.0f});
    steps(60);
    ASSERT_EQ(log.hits.size(), 1u);
    EXPECT_NEAR(ghost.position().y, 5.0f, 0.2f);
}

/// On its first contact it makes a new falling block, as a landing spawns the next one.
class Spawner : public Lander {
public:
    std::size_t bodiesDuringEvent = 0;
    GameObject* made = nullptr;
    void onCollisionEnter(GameObject& other) override {
        const bool first = !landed;
        Lander::onCollisionEnter(other);
        if (!first) return;
        bodiesDuringEvent = PhysicsWorld::current().bodyCount();
        GameObject& next = gameObject().scene().createObject("Next");
        next.setTag("Block");
        next.addComponent<BoxCollider>().size = glm::vec3{10.0f};
        next.addComponent<Rigidbody>().setVerticalOnly(true);
        next.addComponent<Lander>();
        next.setPosition({0.0f, 60.0f, 0.0f});
        made = &next;
    }
};

TEST_F(ContactEventTest, BodyMadeInsideAContactEventJoinsAfterTheDispatch) {
    floor();
    auto& spawner = block("First", {0.0f, 30.0f, 0.0f}).addComponent<Spawner>();
    steps(150);
    ASSERT_NE(spawner.made, nullptr);
    EXPECT_EQ(spawner.bodiesDuringEvent, 2u) << "the new body must not join during the dispatch";
    EXPECT_EQ(world().bodyCount(), 3u);
    auto* next = spawner.made->getComponent<Lander>();
    ASSERT_EQ(next->hits.size(), 1u);
    EXPECT_EQ(next->hits[0].other, "First");
    EXPECT_NEAR(spawner.made->position().y, 15.0f, 0.1f);
    EXPECT_FALSE(spawner.gameObject().getComponent<Rigidbody>()->detectCollisions());
    EXPECT_TRUE(spawner.made->getComponent<Rigidbody>()->detectCollisions());
}

}  // namespace
}  // namespace physics_test
