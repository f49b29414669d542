/*
 * Checks the object tree: child order and paths, local and world placement, active flags, pose
 * stamps, component lookup by class, and destruction. The plain tests build a Scene on their own
 * and run no frames, so clean-up happens when they call flushDestroyed or when the scene goes out
 * of scope. The delayed destroy test needs passing game time and therefore uses the engine
 * fixture. Handles are what the tests use to ask about objects that may already be gone.
 */
#include "support/engine/EngineFixture.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

#include <glm/gtc/epsilon.hpp>

#include <functional>
#include <utility>
#include <vector>

namespace engine::test {
namespace {

// Compares each component within 1e-4, enough to absorb float rounding at the magnitudes used
// here.
bool near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST(GameObjectTest, TreeByIndexAndOutOfRangeChildIsAnErrorNotACrash) {
    Scene scene("t");
    GameObject& root = scene.createObject("root");
    GameObject& a = scene.createObject("a", &root);
    GameObject& b = scene.createObject("b", &root);
    EXPECT_EQ(root.childCount(), 2);
    EXPECT_EQ(&root.child(0), &a);
    EXPECT_EQ(&root.child(1), &b);
    // Two children make 0 and 1 the valid indices, so this is the first one past the end; -1
    // covers the other side.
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
    // The flag keeps the world position, so the local one is recomputed: (13, 90, 5) minus the
    // anchor's (13, 100, 0) gives (0, -10, 5).
    block.setParent(&anchor, true);
    EXPECT_TRUE(near(block.position(), {13, 90, 5}));
    EXPECT_TRUE(near(block.localPosition(), {0, -10, 5}));
    // The anchor moves 13 along x; the block's local position stays, so its world x goes from 13
    // to 26.
    anchor.setLocalPosition({26, 100, 0});
    EXPECT_TRUE(near(block.position(), {26, 90, 5})) << "a child follows its parent";
    // The block is already below the anchor, so this would make the anchor its own ancestor.
    EXPECT_THROW(anchor.setParent(&block), std::invalid_argument) << "no cycles";
}

TEST(GameObjectTest, FindSeesOnlyActiveObjectsAndActiveInHierarchyFollowsAncestors) {
    Scene scene("t");
    GameObject& panel = scene.createObject("panel");
    GameObject& label = scene.createObject("label", &panel);
    panel.setActive(false);
    // Hiding the panel leaves the label's own flag on; only the answer that takes ancestors into
    // account changes.
    EXPECT_TRUE(label.activeSelf());
    EXPECT_FALSE(label.activeInHierarchy());
    EXPECT_EQ(scene.find("label"), nullptr);
    EXPECT_EQ(scene.findPath("panel/label"), &label) << "paths reach inactive objects";
    panel.setActive(true);
    EXPECT_EQ(scene.find("label"), &label);
    EXPECT_TRUE(label.activeInHierarchy());
    // Asked again after each change to the tree: an answer kept from before never lingers.
    GameObject& shut = scene.createObject("shut");
    shut.setActive(false);
    // The label's own flag is still on here, so the changed answer can come only from its new,
    // inactive parent.
    label.setParent(&shut);
    EXPECT_FALSE(label.activeInHierarchy());
    label.setParent(&panel);
    EXPECT_TRUE(label.activeInHierarchy());
    // The reverse case: every ancestor is active and the label's own flag alone turns the answer
    // off.
    label.setActive(false);
    EXPECT_FALSE(label.activeInHierarchy());
}

TEST(GameObjectTest, PlacingUnderParentsThatOnlyMoveMatchesTheInverseMatrixExactly) {
    Scene scene("t");
    // Awkward offsets, one to three ancestors deep: what the child gets must be
    // exactly what the inverse of the parent's matrix gives.
    const std::vector<std::vector<glm::vec3>> chains = {
        {{13.1f, 100.7f, -0.3f}},
        {{0.1f, 0.2f, 0.3f}, {-77.77f, 1e-3f, 5e4f}},
        {{1e-7f, -3.3f, 2.9f}, {19.0f, 81.25f, -0.01f}, {0.7f, -123.4f, 1.1f}},
    };
    for (const auto& offsets : chains) {
        // Null puts the first link at the top level; each further link hangs below the previous
        // one, so offsets are listed from the outermost ancestor inwards.
        GameObject* parent = nullptr;
        for (glm::vec3 offset : offsets) {
            GameObject& link = scene.createObject("link", parent);
            link.setLocalPosition(offset);
            parent = &link;
        }
        GameObject& child = scene.createObject("child", parent);
        for (glm::vec3 world : {glm::vec3{3.7f, -91.3f, 0.5f}, glm::vec3{-1e3f, 1e-4f, 77.1f}}) {
            child.setPosition(world);
            // Reference value: the world point carried into the parent's space by the general
            // matrix inverse.
            const glm::vec3 expected = glm::vec3(glm::inverse(parent->localToWorld()) * glm::vec4(world, 1.0f));
            // Compared with == and not with near, so a quicker way of computing the position
            // passes only if it rounds to the very same floats.
            EXPECT_EQ(child.localPosition(), expected) << offsets.size() << " ancestors";
        }
    }
}

TEST(GameObjectTest, PoseStampGrowsWhenTheObjectOrAnAncestorChanges) {
    Scene scene("t");
    GameObject& root = scene.createObject("root");
    GameObject& mid = scene.createObject("mid", &root);
    GameObject& leaf = scene.createObject("leaf", &mid);
    GameObject& other = scene.createObject("other");
    // The changes run in this order on one tree and build on each other: the leaf must be under
    // "other" before moving "other" can count as moving its parent.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"leaf moved", [&] { leaf.setLocalPosition({1, 2, 3}); }},
        {"root moved", [&] { root.setPosition({4, 5, 6}); }},
        {"mid turned", [&] { mid.setLocalEulerAngles({0, 0, 30}); }},
        {"root scaled", [&] { root.setLocalScale({2, 2, 2}); }},
        {"mid hidden", [&] { mid.setActive(false); }},
        {"leaf moved to another parent", [&] { leaf.setParent(&other); }},
        {"its new parent moved", [&] { other.setLocalPosition({7, 8, 9}); }},
    };
    for (const auto& [what, change] : changes) {
        // Sampled afresh before each change, so every single one has to raise the stamp by itself.
        const std::uint64_t before = leaf.poseStamp();
        change();
        EXPECT_GT(leaf.poseStamp(), before) << what;
    }
    const std::uint64_t now = leaf.poseStamp();
    // The leaf now hangs under "other", so moving its former ancestor must not touch its stamp.
    root.setLocalPosition({0, 0, 0});
    // Writes back the value the flag already has, which must not count as a change.
    other.setActive(other.activeSelf());
    EXPECT_EQ(leaf.poseStamp(), now) << "what is no longer its ancestor, and a flag set as it was, change nothing";
}

TEST(GameObjectTest, RequireNamesWhatIsMissing) {
    Scene scene("t");
    GameObject& o = scene.createObject("thing");
    try {
        // The object holds no components at all, so the request has to throw.
        o.requireComponent<Scene>();
        // Reached only if nothing was thrown; without it a silent return would pass the test.
        FAIL();
    } catch (const std::runtime_error& e) {
        // The message must name the object that lacks the component, so the error can be traced to
        // it.
        EXPECT_NE(std::string(e.what()).find("thing"), std::string::npos);
    }
    EXPECT_THROW(scene.require("nothing"), std::runtime_error);
    scene.createObject("part", &o);
    EXPECT_EQ(&o.requireChild("part"), o.findChild("part"));
    try {
        o.requireChild("wheel");
        FAIL();
    } catch (const std::runtime_error& e) {
        // The whole text is compared here, so rewording the message breaks this test.
        EXPECT_EQ(std::string(e.what()), "\"thing\" has no child \"wheel\"");
    }
}

// Components found by their class: their own, a base class, never a sibling class.
class Part : public Component {};
// Wheel and Door share the base Part without being related to each other, while Horn reaches
// Component through Behaviour.
class Wheel : public Part {};
class Door : public Part {};
class Horn : public Behaviour {};

TEST(GameObjectTest, ComponentsAreFoundByTheirClassOrABaseClassButNeverASibling) {
    Scene scene("t");
    GameObject& car = scene.createObject("car");
    // The order of adding matters: a lookup by base class returns the first match, so the door
    // answers for Part and for Component.
    Door& door = car.addComponent<Door>();
    Wheel& wheel = car.addComponent<Wheel>();
    Horn& horn = car.addComponent<Horn>();
    GameObject& cart = scene.createObject("cart");
    Wheel& lone = cart.addComponent<Wheel>();
    // Asked twice: the second answer comes from what the first one learnt.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(car.getComponent<Wheel>(), &wheel);
        EXPECT_EQ(car.getComponent<Door>(), &door);
        EXPECT_EQ(car.getComponent<Part>(), &door) << "the first one that is a Part";
        EXPECT_EQ(car.getComponent<Behaviour>(), &horn);
        EXPECT_EQ(car.getComponent<Component>(), &door);
        EXPECT_EQ(cart.getComponent<Part>(), &lone);
        // The cart holds only a Wheel. Sharing the base Part must not make it answer for Door.
        EXPECT_EQ(cart.getComponent<Door>(), nullptr);
        EXPECT_EQ(cart.getComponent<Horn>(), nullptr);
        EXPECT_EQ(cart.getComponent<Behaviour>(), nullptr);
        // Lookup through a const object, asking for a const class, must find the same component.
        const GameObject& seen = car;
        EXPECT_EQ(seen.getComponent<const Horn>(), &horn);
    }
}

// An object with more components than it keeps class numbers for: the later
// ones are found just the same, by their class and by a base class.
class Seat : public Part {};
class Light final : public Component {};

TEST(GameObjectTest, ComponentsFarDownALongListAreFoundByClassAndBaseClass) {
    Scene scene("t");
    GameObject& bus = scene.createObject("bus");
    // Nine wheels fill the front of the list, so the three components added next sit at positions
    // ten to twelve.
    for (int i = 0; i < 9; ++i) bus.addComponent<Wheel>();
    Seat& seat = bus.addComponent<Seat>();
    Light& light = bus.addComponent<Light>();
    Horn& horn = bus.addComponent<Horn>();
    EXPECT_EQ(bus.getComponent<Seat>(), &seat);
    EXPECT_EQ(bus.getComponent<Light>(), &light);
    EXPECT_EQ(bus.getComponent<Horn>(), &horn);
    EXPECT_EQ(bus.getComponent<Behaviour>(), &horn);
    // Ten components here derive from Part, yet none is a Door, so the miss must hold over the
    // whole list.
    EXPECT_EQ(bus.getComponent<Door>(), nullptr);
    EXPECT_EQ(bus.components().size(), 12u);
}

// Writes down what its object still holds while it is being destroyed.
class Witness : public Component {
public:
    // Keeps a reference to the caller's vector, which must outlive the scene because the
    // destructor writes to it.
    explicit Witness(std::vector<std::string>& seen) : seen_(seen) {}
    ~Witness() override {
        // Runs while the component is being torn down: its object can still be reached and
        // searched, but the search must not return the half-destroyed component.
        seen_.push_back(std::string(gameObject().getComponent<Witness>() ? "itself" : "not itself") + ", " +
                        (gameObject().getComponent<Door>() ? "the door" : "no door"));
    }

private:
    std::vector<std::string>& seen_;
};

TEST(GameObjectTest, AComponentBeingDestroyedIsNoLongerFoundButTheOlderOnesAre) {
    std::vector<std::string> seen;
    {
        // The inner block ends the scene's life, and with it the witness, before seen is checked.
        Scene scene("t");
        GameObject& car = scene.createObject("car");
        car.addComponent<Door>();
        // Added after the door, so "the door" in the result shows that the newer component goes
        // while the older one is still in place.
        car.addComponent<Witness>(seen);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"not itself, the door"}));
}

// The clean-up takes what hangs below a marked object when the frame ends, not
// when it was marked: a child moved away in between stays, one moved in goes.
TEST(GameObjectTest, ADestroyedObjectTakesItsSubtreeAsItStandsAtTheCleanUp) {
    // The tree before any change: root holds gone and kept; gone holds child and movedAway; child
    // holds grandchild; kept holds movedIn.
    Scene scene("t");
    GameObject& root = scene.createObject("root");
    GameObject& gone = scene.createObject("gone", &root);
    GameObject& child = scene.createObject("child", &gone);
    GameObject& grandchild = scene.createObject("grandchild", &child);
    GameObject& movedAway = scene.createObject("movedAway", &gone);
    GameObject& kept = scene.createObject("kept", &root);
    GameObject& movedIn = scene.createObject("movedIn", &kept);
    scene.destroy(gone);
    scene.destroy(grandchild);  // marked twice over: once itself, once through its ancestor
    movedAway.setParent(&kept);
    // Never marked itself, but at clean-up it sits below child, which sits below gone, so it goes
    // with them.
    movedIn.setParent(&child);
    // Handles are taken before the clean-up, because the references to destroyed objects may not
    // be used after it.
    const Handle<GameObject> handles[] = {root.handle(),      gone.handle(),      child.handle(), grandchild.handle(),
                                          movedAway.handle(), kept.handle(),      movedIn.handle()};
    scene.flushDestroyed();
    // In the same order as handles: only root, movedAway and kept survive.
    const bool alive[] = {true, false, false, false, true, true, false};
    for (std::size_t i = 0; i < std::size(handles); ++i) EXPECT_EQ(handles[i].alive(), alive[i]) << "object " << i;
    EXPECT_EQ(root.children(), (std::vector<GameObject*>{&kept}));
    EXPECT_EQ(kept.children(), (std::vector<GameObject*>{&movedAway}));
    // The next clean-up takes only what was marked after this one.
    GameObject& later = scene.createObject("later", &kept);
    GameObject& next = scene.createObject("next", &later);
    // Only the innermost object is marked, so its parent "later" must survive and merely lose a
    // child.
    scene.destroy(next);
    scene.flushDestroyed();
    EXPECT_TRUE(movedAway.handle().alive());
    EXPECT_TRUE(later.handle().alive());
    EXPECT_TRUE(later.children().empty());
    EXPECT_EQ(kept.children(), (std::vector<GameObject*>{&movedAway, &later}));
}

class DelayedDestroyTest : public EngineFixture {};

TEST_F(DelayedDestroyTest, GoesAfterTheDelayInGameTimeAndNotWhilePaused) {
    Handle<GameObject> h;
    loadScene([&](Scene& s) {
        GameObject& o = s.createObject("block");
        // The second argument is a delay in seconds of game time; the object stays alive and
        // usable until then.
        s.destroy(o, 1.0);
        h = o.handle();
    });
    frames(59);
    EXPECT_TRUE(h.alive()) << "59 frames are less than a second";
    Time::setTimeScale(0);
    // At time scale 0 even 600 frames add no game time, so the wait remains one frame short.
    frames(600);
    EXPECT_TRUE(h.alive()) << "the wait stands still at time scale 0";
    Time::setTimeScale(1);
    // The sixtieth frame that counts: 59 before the pause and this one complete the second.
    frame();
    EXPECT_FALSE(h.alive());
    // Two ways to ask a dead handle: get returns null for callers that check, while the arrow
    // throws.
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_THROW(h->name(), std::runtime_error) << "a dead handle is an error, not a dangling pointer";
}

}  // namespace
}  // namespace engine::test
