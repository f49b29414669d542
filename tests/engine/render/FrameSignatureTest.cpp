/*
 * Checks that a scene's frame signature holds still while nothing changes and differs after each
 * of a list of visible changes. Every test builds its own small scene and compares signatures
 * taken before and after it is touched. The last test changes objects from a callback during the
 * walk itself, and expects the same value as a signature taken once those changes are in place.
 */
#include "engine/render/FrameSignature.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace engine {
namespace {

// A small scene with something of everything the renderer reads.
struct Picture {
    // Has to stay the first member: members are initialised in the order they are declared, and
    // the references below come from calls on this scene.
    Scene scene{"picture"};
    GameObject& block = scene.createObject("block");
    GameObject& canvas = scene.createObject("canvas");
    GameObject& label = scene.createObject("label", &canvas);
    GameObject& button = scene.createObject("button", &canvas);
    // Shared with the block's MeshRenderer, so a row can change the material through p.red and the
    // block shows it without its renderer being touched.
    std::shared_ptr<Material> red = std::make_shared<Material>(Material{"red", Color::rgb255(194, 62, 103)});

    Picture() {
        block.addComponent<MeshRenderer>().material = red;
        block.addComponent<ParticleSystem>();
        block.addComponent<SpriteRenderer>();
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>().stretch();
        label.addComponent<RectTransform>();
        label.addComponent<Text>().text = "12";
        label.addComponent<CanvasGroup>();
        button.addComponent<RectTransform>();
        button.addComponent<Image>();
        button.addComponent<Button>();
    }
    // The size is fixed here, so two calls can differ only through the scene.
    std::uint64_t signature() const { return FrameSignature::of(scene, 540, 960); }
};

TEST(FrameSignatureTest, AnUnchangedSceneKeepsItsSignature) {
    Picture p;
    EXPECT_EQ(p.signature(), p.signature());
    EXPECT_NE(FrameSignature::of(p.scene, 540, 960), FrameSignature::of(p.scene, 960, 540)) << "another size, another picture";
}

TEST(FrameSignatureTest, EveryChangeThePlayerCouldSeeChangesIt) {
    // Each row is one change made to a fresh Picture; a property without a row here is not covered
    // by this test.
    const std::pair<const char*, std::function<void(Picture&)>> changes[] = {
        {"a block moves", [](Picture& p) { p.block.setLocalPosition({0, 0.5f, 0}); }},
        {"a block turns", [](Picture& p) { p.block.setLocalEulerAngles({0, 0, 90}); }},
        {"a block is scaled", [](Picture& p) { p.block.setLocalScale({1, 0.5f, 1}); }},
        {"what a label hangs from moves", [](Picture& p) { p.canvas.setLocalPosition({3, 0, 0}); }},
        {"a block is recoloured", [](Picture& p) { p.block.getComponent<MeshRenderer>()->material = nullptr; }},
        {"a block's face gets a picture", [](Picture& p) { p.red->face = std::make_shared<Sprite>(); }},
        {"a block vanishes", [](Picture& p) { p.block.getComponent<MeshRenderer>()->enabled = false; }},
        {"a block's picture is squashed", [](Picture& p) { p.block.getComponent<MeshRenderer>()->drawScale.y = 0.8f; }},
        {"a block's picture is shifted", [](Picture& p) { p.block.getComponent<MeshRenderer>()->drawOffset.y = -0.1f; }},
        {"a sprite fades", [](Picture& p) { p.block.getComponent<SpriteRenderer>()->color.a = 0.5f; }},
        {"a burst plays", [](Picture& p) { p.block.getComponent<ParticleSystem>()->play(); }},
        {"a text changes", [](Picture& p) { p.label.getComponent<Text>()->text = "11"; }},
        {"a group fades", [](Picture& p) { p.label.getComponent<CanvasGroup>()->alpha = 0.9f; }},
        {"a label moves", [](Picture& p) { p.label.getComponent<RectTransform>()->anchoredPosition.x += 1; }},
        {"a button is pressed", [](Picture& p) { p.button.getComponent<Button>()->pressed = true; }},
        {"an image is tinted", [](Picture& p) { p.button.getComponent<Image>()->color = {0.25f, 0.25f, 0.25f, 1}; }},
        {"a panel is hidden", [](Picture& p) { p.label.setActive(false); }},
        {"an object goes", [](Picture& p) { p.scene.destroy(p.button); p.scene.flushDestroyed(); }},
    };
    for (const auto& [what, change] : changes) {
        // Built anew for each row, because changes left in place could mask later ones: once the
        // block's renderer is disabled, squashing or shifting its picture might no longer count.
        Picture p;
        const std::uint64_t before = p.signature();
        change(p);
        EXPECT_NE(p.signature(), before) << what;
    }
}

TEST(FrameSignatureTest, WorkDoneOnTheWayCountsAsDoneBeforeAndReachesEveryLiveObjectOnceInOrder) {
    Picture p;
    // The button goes first so that the walk has a destroyed object to leave out: four were
    // created, and three are expected in seen.
    p.scene.destroy(p.button);
    p.scene.flushDestroyed();
    const std::uint64_t before = p.signature();
    // An empty callback shows that passing one adds nothing to the value by itself, so a
    // difference further down comes from the work done.
    EXPECT_EQ(FrameSignature::of(p.scene, 540, 960, [](GameObject&) {}), before) << "nothing done, nothing changed";

    std::vector<const GameObject*> seen;
    const std::uint64_t signature = FrameSignature::of(p.scene, 540, 960, [&](GameObject& object) {
        seen.push_back(&object);
        // Both edits touch the very object being visited. The signature can include them only if
        // an object is read after its callback has run.
        if (&object == &p.block) object.setLocalPosition({0, 0.5f, 0});
        if (&object == &p.label) object.getComponent<Text>()->text = "11";
    });
    // Comparing the whole list checks order and count together: a second visit would lengthen it,
    // and the canvas must come before the label that hangs from it.
    EXPECT_EQ(seen, (std::vector<const GameObject*>{&p.block, &p.canvas, &p.label}));
    EXPECT_NE(signature, before) << "the work was seen";
    // This second walk has no callback and finds the block already moved and the text already
    // \"11\", so equal values mean the first walk read the finished state.
    EXPECT_EQ(signature, p.signature()) << "as if it had been done before the walk";
}

}  // namespace
}  // namespace engine
