/*
 * Changes scenes behind a painted cover and passes parameters on to the next scene. A change first
 * paints the stored theme's background, then replaces the parameter set if one is given, then runs
 * a routine that triggers the animation, waits and loads. The theme and the set are static, so the
 * GameManager of the next scene finds them as the last one left them.
 */
#include "shell/GameManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "shell/ThemeRecord.h"

#include <algorithm>
#include <stdexcept>

namespace huedrop {

void GameManager::start() {
    updateBackground();
    const std::string keep = transition ? transition->gameObject().name() : std::string();
    engine::GameObject& self = gameObject();
    for (int i = 0; i < self.childCount(); ++i) {
        engine::GameObject& child = self.child(i);
        // Children are told apart by name alone, so a second child with the transition object's
        // name would stay active too.
        if (child.name() != keep) child.setActive(false);
    }
}

void GameManager::LoadLevel(const std::string& levelName, std::optional<ParamSet> parameters) {
    updateBackground();
    // With no set given the current one stays, so a scene can be loaded again with the parameters
    // it had.
    if (parameters) levelParameters = std::move(parameters);
    changeBegun_ = true;
    startRoutine(executeLoad(levelName));
}

// The name is taken by value because the routine outlives the call that starts it: a reference
// could dangle by the time the wait ends.
engine::Routine GameManager::executeLoad(std::string levelName) {
    transition->setTrigger("Start");
    co_await engine::waitSeconds(transitionTime);
    engine::SceneManager::current().loadScene(levelName);
}

std::string GameManager::getParam(const std::string& paramKey) const {
    if (!levelParameters) return "";
    auto it = levelParameters->find(paramKey);
    if (it != levelParameters->end()) return it->second;
    // A set the catalogue did not make: the reader gets what it gets with no set at all.
    engine::Log::error("GameManager: the level parameters hold no \"" + paramKey + "\"");
    return "";
}

bool GameManager::setParam(const std::string& paramKey, const std::string& paramValue) {
    if (!levelParameters) levelParameters.emplace();
    if (levelParameters->count(paramKey)) {
        engine::Log::error("GameManager: the level parameters already hold \"" + paramKey + "\"; kept as it was");
        return false;
    }
    (*levelParameters)[paramKey] = paramValue;
    return true;
}

// The pointer leads to the shared set, so a write through it skips setParam's duplicate check and
// shows in the next getParam.
ParamSet* GameManager::getParams() const { return levelParameters ? &*levelParameters : nullptr; }

void GameManager::updateBackground() {
    theme = ThemeRecord::read(theme, std::min(ThemeRecord::count(), int(backgrounds.size())), "GameManager");
    auto& image = crossFade->child(0).requireComponent<engine::Image>();
    image.sprite = backgrounds[std::size_t(theme)];
    image.color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void GameManager::displayRewardedVideo() { rewardUser(); }

void GameManager::rewardUser() { engine::Log::line("Reward player"); }

}  // namespace huedrop
