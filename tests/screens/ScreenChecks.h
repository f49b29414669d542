#pragma once

#include "engine/prefs/PrefStore.h"
#include "engine/ui/CanvasGroup.h"
#include "shell/GameManager.h"
#include "shell/LevelCatalogue.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace huedrop::test {

using Records = std::map<std::string, int>;

/// A test with one game harness, which a case of a table can replace by a
/// fresh one (one harness at a time: the engine is global).
class ScreenTest : public ::testing::Test {
protected:
    std::optional<GameHarness> harness{std::in_place};
    GameHarness& h() { return *harness; }
    void fresh() {
        harness.reset();
        harness.emplace();
    }
};

/// The path of a level button on the menu.
inline std::string levelPath(int group, int index) {
    return "Canvas/Scroll-Snap/Theme " + std::to_string(group + 1) + "/Level " + std::to_string(index + 1);
}

/// A level button the menu opened: full opacity, interactive, taking the pointer.
inline bool isOpen(const GameHarness& h, int group, int index) {
    const auto& g = h.component<engine::CanvasGroup>(levelPath(group, index));
    return g.alpha == 1.0f && g.interactable && g.blocksRaycasts;
}

/// Steps frames until the named scene is loaded; false if it did not come within maxSeconds.
inline bool waitForScene(GameHarness& h, const std::string& name, double maxSeconds = 3.0) {
    return h.runUntil([&] { return h.scene().name() == name; }, maxSeconds);
}

/// The level parameters as the play field leaves them at the end of a play.
inline void finishedPlay(const std::string& levelId, const std::string& score) {
    GameManager::levelParameters = GameManager::buildLevelParameters(levelId).value();
    (*GameManager::levelParameters)["score"] = score;
}

}  // namespace huedrop::test
