#include "play/ColumnsController.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Parse.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "play/BlockPalette.h"
#include "shell/DailyChallenge.h"
#include "shell/GameManager.h"
#include "shell/RecordKeys.h"
#include "shell/Settings.h"
#include "shell/ThemeRecord.h"

#include <algorithm>
#include <stdexcept>

namespace huedrop {

void ColumnsController::start() {
    engine::Scene& scene = gameObject().scene();
    auto& manager = scene.require("GameManager").requireComponent<GameManager>();
    gameManager = manager.handleAs(&manager);
    if (!gameManager->getParams()) {
        gameManager->LoadLevel("Main");
        return;
    }
    ++playsStarted;

    level = gameManager->getParam("level");
    infiniteGame = engine::parseInt(gameManager->getParam("infinite")) == 1;
    amountOfColumns = engine::parseInt(gameManager->getParam("columns"));
    amountOfColors = engine::parseInt(gameManager->getParam("colors"));
    countdown = engine::parseInt(gameManager->getParam("countdown"));
    originalCountdown = countdown;
    amountOfStones = engine::parseInt(gameManager->getParam("stones"));
    // The lists and the tap strips are made for two or three columns and two or
    // three colours; anything else would index past them later.
    if (amountOfColumns < 2 || amountOfColumns > 3)
        throw std::out_of_range("level " + level + ": " + std::to_string(amountOfColumns) + " columns (2 or 3 allowed)");
    if (amountOfColors < 2 || amountOfColors > 3)
        throw std::out_of_range("level " + level + ": " + std::to_string(amountOfColors) + " colours (2 or 3 allowed)");

    scoreText->text = std::to_string(countdown);
    theme = ThemeRecord::read(theme, std::min(ThemeRecord::count(), int(gameManager->backgrounds.size())), "ColumnsController");
    // The theme sets an endless play's gravity: the day's play is the same for every
    // player only in its own world's theme, whichever one this player picked.
    if (DailyChallenge::dayOf(*gameManager->getParams()))
        theme = std::min(LevelCatalogue::indices(level).first, int(gameManager->backgrounds.size()) - 1);
    scene.require("BG").child(0).requireComponent<engine::Image>().sprite = gameManager->backgrounds[std::size_t(theme)];

    if (!infiniteGame) stonesPerColumn = makeStonePlan(originalCountdown, amountOfColumns, amountOfStones);

    twoColumnsUI->setActive(amountOfColumns == 2);
    threeColumnsUI->setActive(amountOfColumns != 2);

    if (infiniteGame && (theme == 0 || theme == 1)) {
        startGravity = -400;
        gravity = -400.0f;
    }
    engine::Physics::setGravity({0.0f, gravity, 0.0f});

    if (infiniteGame) {
        highscore = engine::Prefs::getInt(level, highscore);
        highscoreText->text = std::to_string(highscore);
    } else {
        highscoreUI->setActive(false);
        previousScore = engine::Prefs::getInt(level, previousScore);
    }

    // The effects take the blocks' own body colours.
    colors.push_back(blueBlock);
    colorCodes.push_back(BlockPalette::blue);
    colors.push_back(redBlock);
    colorCodes.push_back(BlockPalette::red);
    if (amountOfColors == 3) {
        colors.push_back(yellowBlock);
        colorCodes.push_back(BlockPalette::yellow);
    }
    colors.push_back(stoneBlock);
    colorCodes.push_back(BlockPalette::stone);

    areaSize = engine::Screen::width() / amountOfColumns;

    for (int i = 0; i < amountOfColumns; ++i) {
        engine::GameObject& anchor = gameObject().child(i);
        columns.push_back(anchor.handle());
        if (amountOfColumns == 2) anchor.setPosition(anchor.position() + glm::vec3(float(marginTwoColumns), 0.0f, 0.0f));
    }

    originalZoom = Camera->requireComponent<engine::Camera>().orthographicSize;
    originalPositionCamera = Camera->position();
    originalRotationCamera = Camera->eulerAngles();

    if (amountOfColumns == 2) Goal->setPosition(Goal->position() + glm::vec3(float(marginTwoColumns / 2), 0.0f, 0.0f));
    Goal->child(0).requireComponent<engine::SpriteRenderer>().color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};

    if (musicOfTheme) BGM->clip = musicOfTheme(theme);
    music = engine::Prefs::getInt(RecordKeys::music, music);
    if (music == 1) BGM->play();

    for (int column = 0; column < int(columns.size()); ++column) spawnBlocks(column);
}

ColumnsController::StonePlan ColumnsController::makeStonePlan(int originalCountdown, int amountOfColumns,
                                                              int amountOfStones) {
    StonePlan plan;
    const int K = ((originalCountdown / amountOfColumns) - 4) / 4;
    // With fewer slots than stones a column could never be filled and the draw
    // would loop for ever; give each column as many stones as it has slots.
    int stones = amountOfStones;
    if (stones > std::max(K, 0)) {
        engine::Log::warning("stone plan: " + std::to_string(amountOfStones) + " stones per column but only " +
                             std::to_string(std::max(K, 0)) + " slots; using " + std::to_string(std::max(K, 0)));
        stones = std::max(K, 0);
    }
    for (int c = 0; c < amountOfColumns; ++c) {
        while (int(plan.size()) < stones * (c + 1)) {
            const int h = engine::Random::range(1, K + 1);
            const bool taken = std::any_of(plan.begin(), plan.end(), [&](const std::shared_ptr<stoneObject>& s) {
                return s->Column == c && s->Number == 4 * h;
            });
            if (taken) continue;
            auto stone = std::make_shared<stoneObject>();
            stone->Column = c;
            stone->Number = 4 * h;
            plan.push_back(stone);
        }
    }
    orderStonePlan(plan);
    return plan;
}

void ColumnsController::orderStonePlan(StonePlan& plan) {
    std::stable_sort(plan.begin(), plan.end(), [](auto& a, auto& b) { return a->Number < b->Number; });
    std::stable_sort(plan.begin(), plan.end(), [](auto& a, auto& b) { return a->Column < b->Column; });
    const int n = int(plan.size());
    int s = 0;
    for (int i = 0; i < n; ++i) {
        stoneObject& here = *plan[std::size_t(i)];
        if (i == 0 || here.Column != plan[std::size_t(i - 1)]->Column) {
            s = here.Number / 4 - 1;
            here.Number -= s;
        }
        if (i < n - 1 && plan[std::size_t(i + 1)]->Column == here.Column) {
            stoneObject& next = *plan[std::size_t(i + 1)];
            s = s + (next.Number - s - here.Number) / 4 - 1;
            next.Number -= s;
        }
    }
}

ColumnsController::BlockList& ColumnsController::objectsForColumn(int column) {
    if (column == 0) return instantiatedObjectsColumn1;
    if (column == 1) return instantiatedObjectsColumn2;
    return instantiatedObjectsColumn3;
}

int ColumnsController::colorOf(int column, const engine::GameObject& object) {
    for (auto& record : objectsForColumn(column))
        if (record->Type.get() == &object) return record->Color;
    return -1;
}

bool ColumnsController::isLanded(const blockObject& record) const {
    return record.Type->requireComponent<engine::Rigidbody>().isKinematic();
}

void ColumnsController::update() {
    // Without a GameManager the set-up has already stopped with an error line.
    if (!gameManager || !gameManager->getParams()) return;
    if (!gameover) {
        buttonPressed();
        buttonsOpacity();
        goalOpacity();
    }
    gameOver();
}

void ColumnsController::buttonPressed() {
    if (engine::Time::timeScale() == 0) return;
    if (!eventSystem_) {
        if (auto* events = gameObject().scene().findComponent<engine::EventSystem>())
            eventSystem_ = events->handleAs<engine::EventSystem>(events);
    }
    const engine::Input& input = engine::Input::current();
    std::vector<engine::EventSystem::RoutedPress> presses;
    if (eventSystem_) {
        presses = eventSystem_->routedPresses(input);
    } else {
        for (const engine::Input::PointerEvent& press : input.presses()) presses.push_back({press.pointer, press.at, {}});
    }
    // The strips follow the screen: a turn of the phone during play moves them.
    areaSize = engine::Screen::width() / amountOfColumns;
    // Every finger's press is a tap of its own, each judged by the selection it made.
    for (const engine::EventSystem::RoutedPress& press : presses) {
        engine::GameObject* selected = press.selected.get();
        if (selected && !selected->destroyed() && selected->getComponent<engine::Button>()) continue;
        const float x = press.at.x;
        for (int column = 0; column < amountOfColumns; ++column) {
            if (x > -1 && float(column * areaSize) <= x && x < float((column + 1) * areaSize)) toggleColor(column);
        }
    }
}

void ColumnsController::toggleColor(int column) {
    BlockList& list = objectsForColumn(column);
    for (std::size_t i = 0; i < list.size(); ++i) {
        blockObject& record = *list[i];
        if (isLanded(record)) continue;
        if (record.Color >= amountOfColors) continue;
        record.Color = record.Color < amountOfColors - 1 ? record.Color + 1 : 0;
        recolorBlock(column, int(i));
        if (engine::EventLog::wants("recolor")) engine::EventLog::emit("recolor", {{"column", column}, {"color", record.Color}});
    }
}

void ColumnsController::recolorBlock(int column, int block) {
    BlockList& list = objectsForColumn(column);
    if (block < 0 || block >= int(list.size()))
        throw std::out_of_range("column " + std::to_string(column) + " has no block " + std::to_string(block));
    blockObject& record = *list[std::size_t(block)];
    const auto c = static_cast<std::size_t>(record.Color);
    engine::GameObject& object = *record.Type;
    object.requireComponent<engine::MeshRenderer>().material = colors.at(c);
    object.child(0).requireComponent<engine::ParticleSystem>().startColor = colorCodes.at(c);
    object.child(1).requireComponent<engine::ParticleSystem>().startColor = colorCodes.at(c);
}

engine::GameObject& ColumnsController::tapHints() const {
    return (amountOfColumns == 2 ? twoColumnsUI : threeColumnsUI)->child(0);
}

void ColumnsController::buttonsOpacity() {
    auto& group = tapHints().requireComponent<engine::CanvasGroup>();
    if (!fadeIcons) {
        if (engine::Time::timeSinceLevelLoad() > 2.0 && group.alpha > 0.9f) {
            fadeIcons = true;
        } else {
            // Game time since start-up, so the pulse stands still while paused.
            // A player who asked for less motion sees the hints steady, not blinking.
            const bool steady = Settings::isOn(Settings::Switch::ReducedMotion);
            group.alpha = steady ? 1.0f : engine::Mathf::pingPong(float(3.0 * engine::Time::time()), 1.0f);
            return;
        }
    }
    if (group.alpha > 0.0f) {
        group.alpha -= 0.1f * float(engine::Time::deltaTime());
        if (group.alpha <= 0.01f) group.alpha = 0.0f;
    }
}

void ColumnsController::goalOpacity() {
    const int m = blocksPerColumn.empty() ? 0 : *std::max_element(blocksPerColumn.begin(), blocksPerColumn.end());
    const float target = m < goalStart ? 0.0f : float(m) / float(gameoverLimit);
    auto& sprite = Goal->child(0).requireComponent<engine::SpriteRenderer>();
    sprite.color = engine::Mathf::lerp(sprite.color, engine::Color{1.0f, 1.0f, 1.0f, target},
                                       float(engine::Time::deltaTime()));
}

}  // namespace huedrop
