/*
 * Checks how the canvas groups on an object and its ancestors combine into one alpha and two
 * flags. The tests change a group's fields and ask again at once, so each answer must reflect the
 * current values.
 */
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

TEST(CanvasGroupTest, NestedGroupsMultiplyAlphaAndAllMustAllowInteraction) {
    Scene scene("Groups");
    GameObject& outer = scene.createObject("Outer");
    // Carries no group of its own, so the search must go on past it. The leaf gets 0.5 * 0.5 =
    // 0.25, while this one sees just the outer 0.5.
    GameObject& plain = scene.createObject("Plain", &outer);
    GameObject& inner = scene.createObject("Inner", &plain);
    GameObject& leaf = scene.createObject("Leaf", &inner);
    auto& outerGroup = outer.addComponent<CanvasGroup>();
    auto& innerGroup = inner.addComponent<CanvasGroup>();
    outerGroup.alpha = 0.5f;
    innerGroup.alpha = 0.5f;

    EXPECT_FLOAT_EQ(effectiveAlpha(leaf), 0.25f);
    EXPECT_FLOAT_EQ(effectiveAlpha(plain), 0.5f);
    EXPECT_TRUE(effectiveInteractable(leaf));
    EXPECT_TRUE(effectiveBlocksRaycasts(leaf));

    outerGroup.interactable = false;
    EXPECT_FALSE(effectiveInteractable(leaf));
    EXPECT_TRUE(effectiveBlocksRaycasts(leaf));
    outerGroup.interactable = true;
    innerGroup.blocksRaycasts = false;
    EXPECT_FALSE(effectiveBlocksRaycasts(leaf));
    EXPECT_TRUE(effectiveBlocksRaycasts(plain));
    EXPECT_TRUE(effectiveInteractable(leaf));
}

TEST(CanvasGroupTest, AlphaOutsideZeroToOneIsClampedPerGroup) {
    Scene scene("Groups");
    GameObject& outer = scene.createObject("Outer");
    GameObject& inner = scene.createObject("Inner", &outer);
    // Clamped before multiplying: 3 counts as 1 and gives 1 * 0.5 = 0.5, where clamping the
    // product 1.5 would give 1.
    outer.addComponent<CanvasGroup>().alpha = 3.0f;
    inner.addComponent<CanvasGroup>().alpha = 0.5f;
    EXPECT_FLOAT_EQ(effectiveAlpha(inner), 0.5f);
    inner.getComponent<CanvasGroup>()->alpha = -1.0f;
    EXPECT_FLOAT_EQ(effectiveAlpha(inner), 0.0f);
}

}  // namespace
}  // namespace engine::test
