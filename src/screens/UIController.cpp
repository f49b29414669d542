#include "screens/UIController.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "screens/SceneLookup.h"
#include "shell/LevelCatalogue.h"

namespace huedrop {

void UIController::start() {
    gameManager = handleOf(gameObject().scene().require("GameManager").requireComponent<GameManager>());
    pausePanel->setActive(false);
}

void UIController::update() {
    const engine::Input& input = engine::Input::current();
    if (input.backPressed()) {
        const bool closedOverlay = (settings && settings->handleBack()) || (guide && guide->handleBack());
        if (closedOverlay) {
            // That was all the back key did this time.
        } else if (paused) {
            loadMain();
        } else {
            pauseGame();
        }
    }
    // A player who switches away expects to come back to a paused game; the guide holds play already.
    if (input.focusLost() && !paused && !guideHolds()) pauseGame();
}

bool UIController::leaving() const { return gameManager && gameManager->sceneChangeBegun(); }

void UIController::pauseGame() {
    // A pause during the cross-fade would stop the fade halfway, the scene
    // washed out until Resume; the button and the back key simply do nothing.
    if (!paused && leaving()) return;
    // The guide stops play on its own and gives it back when dismissed: a pause beneath it would not hold.
    if (guideHolds()) return;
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
    gameManager->LoadLevel("Main");
}

void UIController::openSettings() {
    if (settings) settings->open();
}

void UIController::loadRestart() {
    const std::string level = gameManager->getParam("level");
    clickAudio->play();
    disablePause();
    std::optional<ParamSet> set = GameManager::buildLevelParameters(level);
    if (!set) {
        // A set the catalogue did not make has no fresh copy: the way out still works.
        engine::Log::warning("UIController: restart: " + LevelCatalogue::whatIsWrong(level) + "; back to the menu");
        gameManager->LoadLevel("Main");
        return;
    }
    gameManager->LoadLevel("Game", std::move(set));
}

}  // namespace huedrop
