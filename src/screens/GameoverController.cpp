#include "screens/GameoverController.h"

#include "engine/app/Engine.h"
#include "engine/app/Watching.h"
#include "engine/prefs/BestReplays.h"
#include "engine/core/Log.h"
#include "engine/input/ReplayRecorder.h"
#include "engine/share/Share.h"
#include "engine/core/Parse.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "screens/SceneLookup.h"
#include "screens/ShareQuery.h"
#include "shell/DailyChallenge.h"
#include "shell/FinalColumns.h"
#include "shell/LevelCatalogue.h"
#include "shell/RecordKeys.h"

#include <stdexcept>

namespace huedrop {

void GameoverController::start() {
    gameManager = handleOf(gameObject().scene().require("GameManager").requireComponent<GameManager>());
    if (!GameManager::levelParameters) {
        gameManager->LoadLevel("Main");
        return;
    }
    if (!usableParameters()) {
        // No path of the game produces such a set; showing nothing and leaving
        // no way forward would strand the player, so it goes to the menu.
        engine::Log::error("GameoverController: the level parameters lack a valid \"level\" or \"score\"; back to the menu");
        gameManager->LoadLevel("Main");
        return;
    }

    level = gameManager->getParam("level");
    score = engine::parseInt(gameManager->getParam("score"));
    if (WatchButton) WatchButton->setActive(bestReplay().has_value());
    highscore = engine::Prefs::getInt(level, score);
    infinite = index() == 10;

    const int g = group();
    Background->requireComponent<engine::Image>().sprite = gameManager->backgrounds.at(std::size_t(g));
    for (int k = 0; k < Background->childCount(); ++k) Background->child(k).setActive(k == g);

    if (infinite) {
        Finite->setActive(false);
        Infinite->setActive(true);
        gameScore->text = std::to_string(score);
        highScore->text = std::to_string(highscore);
        return;
    }
    score = highscore;
    levelResults();
}

void GameoverController::update() {
    if (engine::Input::current().backPressed()) loadMain();
}

void GameoverController::levelResults() {
    Finite->setActive(true);
    Infinite->setActive(false);
    levelText->text = "LEVEL " + std::to_string(index() + 1);

    const int g = group();
    const int j = index();
    const int earned = LevelCatalogue::starsFor(g, j, score);
    for (int k = 0; k < LevelCatalogue::maxStars; ++k) Stars->child(k).setActive(k < earned);

    if (!level.empty()) {
        const LevelTable& levels = GameManager::LEVELS;
        for (int other = 0; other < int(levels.size()); ++other)
            for (int finite = 0; finite <= int(levels[0].size()) - 2; ++finite)
                stars += LevelCatalogue::starsFor(other, finite, engine::Prefs::getInt(RecordKeys::best(other, finite)));
        // The bound is tested first: there is no row after the endless level.
        if (j + 1 <= 9 && stars >= LevelCatalogue::cell(g, j + 1, LevelCatalogue::StarsToUnlock))
            NextButton->requireComponent<engine::Button>().interactable = true;
    }
}

void GameoverController::loadNext() {
    // From "0304" the index 4 becomes 5, and the next id is "0305".
    const std::string next = level.substr(0, 2) + engine::format00(index() + 1);
    ParamSet set = GameManager::buildLevelParameters(next);
    gameManager->LoadLevel("Game", std::move(set));
}

void GameoverController::loadRestart() {
    // The day's play again is the day's play, not its world's endless level on another seed.
    const ParamSet* played = gameManager->getParams();
    const auto day = played ? DailyChallenge::dayOf(*played) : std::nullopt;
    ParamSet set = day ? DailyChallenge::parameters(*day) : GameManager::buildLevelParameters(level);
    gameManager->LoadLevel("Game", std::move(set));
}

void GameoverController::loadMain() {
    clickAudio->play();
    gameObject().setActive(false);
    gameManager->LoadLevel("Main");
}

std::optional<std::string> GameoverController::bestReplay() const {
    // Kept beside the records file; a play on records in memory (a watched one) has none.
    const std::filesystem::path records = engine::PrefStore::current().path();
    if (records.empty() || !engine::BestReplays::validKey(level)) return std::nullopt;
    return engine::BestReplays(engine::BestReplays::beside(records)).read(level);
}

void GameoverController::watchBest() {
    if (level.empty()) return;
    clickAudio->play();
    if (std::optional<std::string> text = bestReplay()) engine::Watching::request(std::move(*text));
}

ShareText::Result GameoverController::shareResult() const {
    ShareText::Result result;
    result.level = level;
    // The play's own score: a finite level's card shows the best, which a friend did not see played.
    result.score = engine::parseInt(gameManager->getParam("score"));
    if (!infinite) result.stars = LevelCatalogue::starsFor(group(), index(), result.score);
    result.columns = FinalColumns::of(level);
    const ParamSet* played = gameManager->getParams();
    if (const auto day = played ? DailyChallenge::dayOf(*played) : std::nullopt) result.day = day->text();
    return result;
}

void GameoverController::share() {
    if (level.empty()) return;
    clickAudio->play();
    const ShareText::Result result = shareResult();
    engine::Share::Message message;
    message.text = ShareText::compose(result);
    const engine::ReplayRecorder* recorder = engine::Engine::loop().recorder;
    const std::string replay = recorder ? recorder->text() : "";
    if (!replay.empty()) {
        message.fileName = level + "-" + std::to_string(result.score) + ".replay";
        message.fileText = replay;
    }
    const ShareQuery::Choice link = ShareQuery::choose(replay, level, result.day);
    message.query = link.query;
    // The friend reads why the link opens the level rather than the play; so does the player.
    // (The desktop sends no link: its replay goes as a file.)
    const std::string note = engine::Share::sendsLinks() ? link.note : "";
    if (!note.empty()) message.text += "(" + note + ")\n";
    const engine::Share::Outcome outcome = engine::Share::send(message);
    if (shareNote) shareNote->text = note.empty() ? outcome.said : outcome.said + ". " + note;
}

int GameoverController::group() const { return engine::parseInt(level.substr(0, 2)); }

int GameoverController::index() const {
    // start() keeps only an id of the catalogue; before it there is no level to count.
    return level.size() == 4 ? engine::parseInt(level.substr(2, 2)) : 0;
}

// Dereferences the parameter set, so the caller must have ruled out a null one, as start does.
bool GameoverController::usableParameters() const {
    const ParamSet& set = *GameManager::levelParameters;
    auto id = set.find("level");
    auto result = set.find("score");
    if (id == set.end() || result == set.end() || !LevelCatalogue::isLevelId(id->second)) return false;
    try {
        // The value is dropped; only whether the score parses matters here.
        engine::parseInt(result->second);
    } catch (const std::invalid_argument&) {
        return false;
    }
    return true;
}

}  // namespace huedrop
