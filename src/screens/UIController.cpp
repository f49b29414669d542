#include "screens/UIController.h"

#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "screens/SceneLookup.h"

namespace huedrop {

void UIController::start() {
    gameManager = handleOf(gameObject().scene().require("GameManager").requireComponent<GameManager>());
    pausePanel->setActive(false);
}

void UIController::update() {
    const engine::Input& input = engine::Input::current();
    if (input.backPressed()) {
        if (paused) loadMain();
        else pauseGame();
    }
    // A player who switches away expects to come back to a paused game; once
    // this controller is leaving the scene, a pause would only hold up the change.
    if (input.focusLost() && !paused && !leaving_) pauseGame();
}

void UIController::pauseGame() {
    clickAudio->play();
    if (paused) {
        disablePause();
        return;
    }
    engine::Time::setTimeScale(0);
    pausePanel->setActive(true);
    paused = true;
    engine::EventLog::emit("pause", {{"paused", true}});
}

void UIController::disablePause() {
    engine::Time::setTimeScale(1);
    pausePanel->setActive(false);
    const bool wasPaused = paused;
    paused = false;
    if (wasPaused) engine::EventLog::emit("pause", {{"paused", false}});
}

void UIController::loadMain() {
    clickAudio->play();
    disablePause();
    leaving_ = true;
    gameManager->LoadLevel("Main");
}

void UIController::loadRestart() {
    const std::string level = gameManager->getParam("level");
    clickAudio->play();
    disablePause();
    ParamSet set = GameManager::buildLevelParameters(level);
    leaving_ = true;
    gameManager->LoadLevel("Game", std::move(set));
}

}  // namespace huedrop
