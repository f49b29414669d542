/*
 * Sets up a play from the level's parameters, holds the state its helpers share and restarts it.
 * start() checks the parameters, fills the stone, colour and anchor lists and then spawns a first
 * block in each column. From there landings drive the play: a block calls CollisionUpdate(), and
 * the spawner breaks, recounts and spawns again, while update() reads taps and checks for the
 * ending. The helpers work directly on the lists and counters kept here, so Reload() has to reset
 * those before it spawns.
 */
#include "play/ColumnsController.h"

#include "engine/core/Log.h"
#include "engine/core/Parse.h"
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "play/BlockPalette.h"
#include "shell/DailyChallenge.h"
#include "shell/GameManager.h"
#include "shell/LevelCatalogue.h"
#include "shell/RecordKeys.h"
#include "shell/ThemeRecord.h"

#include <algorithm>

namespace huedrop {

void ColumnsController::start() {
    engine::Scene& scene = gameObject().scene();
    auto& manager = scene.require("GameManager").requireComponent<GameManager>();
    gameManager = manager.handleAs(&manager);
    // Without parameters there is no level to set up, so "Main" is loaded instead. update() tests
    // for them too and does nothing while they are absent.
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
    // Keeps the level's full number: countdownSpent() compares the spawns of all columns together
    // with it.
    originalCountdown = countdown;
    amountOfStones = engine::parseInt(gameManager->getParam("stones"));
    // The lists and the tap strips are made for two or three columns and two or
    // three colours; anything else would index past them later.
    // A refused level stays on screen without blocks: the player can still pause and leave.
    if (amountOfColumns < 2 || amountOfColumns > 3 || amountOfColors < 2 || amountOfColors > 3) {
        engine::Log::warning("level " + level + ": " + std::to_string(amountOfColumns) + " columns and " +
                             std::to_string(amountOfColors) + " colours (2 or 3 of each allowed); it is not played");
        // Makes update() and Reload() return at once, so the empty lists of a refused level are
        // not indexed.
        playable_ = false;
        return;
    }

    scoreText->text = std::to_string(countdown);
    const int pictures = int(gameManager->backgrounds.size());
    // Without a background the theme still sets the gravity and the music: the default one.
    theme = ThemeRecord::read(theme, std::min(ThemeRecord::count(), pictures), "ColumnsController").value_or(RecordKeys::defaultTheme);
    // The theme sets an endless play's gravity: the day's play is the same for every
    // player only in its own world's theme, whichever one this player picked.
    if (DailyChallenge::dayOf(*gameManager->getParams())) {
        if (const auto place = LevelCatalogue::indices(level)) {
            // Held to the last picture: place 5 with three pictures gives theme 2, and with no
            // pictures at all it gives 0.
            theme = std::min(place->first, std::max(pictures, 1) - 1);
        } else {
            engine::Log::warning("ColumnsController: the day's play has " + LevelCatalogue::whatIsWrong(level) + "; theme " +
                                 std::to_string(RecordKeys::defaultTheme) + " is used");
            theme = RecordKeys::defaultTheme;
        }
    }
    engine::GameObject& picture = scene.require("BG").child(0);
    if (theme < pictures) picture.requireComponent<engine::Image>().sprite = gameManager->backgrounds[std::size_t(theme)];
    else picture.setActive(false);  // a plain rectangle in its place would hide nothing and mean nothing

    // Drawn for finite levels only; an endless play works out its stones from the spawn count in
    // spawn().
    if (!infiniteGame) stonesPerColumn = StonePlanner::draw(originalCountdown, amountOfColumns, amountOfStones);

    twoColumnsUI->setActive(amountOfColumns == 2);
    threeColumnsUI->setActive(amountOfColumns != 2);

    if (infiniteGame && (theme == 0 || theme == 1)) {
        // Both are set because they part ways later: gravity changes as blocks spawn, while
        // startGravity is the value Reload() returns to.
        startGravity = -400;
        gravity = -400.0f;
    }
    engine::Physics::setGravity({0.0f, gravity, 0.0f});

    if (infiniteGame) {
        // The level's name is the key of its stored score; the present value is passed along as
        // the fallback.
        highscore = engine::Prefs::getInt(level, highscore);
        highscoreText->text = std::to_string(highscore);
    } else {
        highscoreUI->setActive(false);
        previousScore = engine::Prefs::getInt(level, previousScore);
    }

    // The effects take the blocks' own body colours.
    colors.push_back(blueBlock);
    // colors and colorCodes grow in pairs, since one colour index is used in both. Two colours
    // give blue 0, red 1, stone 2; three give yellow 2 and stone 3. The stone has to stay last:
    // spawn() picks it as the last entry, and taps skip indices from amountOfColors up.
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
        // The anchors are this object's first children, in column order; spawn() takes a block's x
        // and z from its anchor and makes the block its child.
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

    // Comes last, because a spawn needs the anchors, colours, stones and gravity set above.
    for (int column = 0; column < int(columns.size()); ++column) spawner_.spawn(column);
}

ColumnsController::BlockList& ColumnsController::objectsForColumn(int column) {
    if (column == 0) return instantiatedObjectsColumn1;
    if (column == 1) return instantiatedObjectsColumn2;
    // Any index other than 0 and 1 ends up here, so an index out of range is not noticed; callers
    // keep to the level's columns.
    return instantiatedObjectsColumn3;
}

int ColumnsController::colorOf(int column, const engine::GameObject& object) {
    // Compares objects by address. The landing log asks before CollisionUpdate(), as a break would
    // take the record out of the list and the answer would be -1.
    for (auto& record : objectsForColumn(column))
        if (record->Type.get() == &object) return record->Color;
    return -1;
}

bool ColumnsController::isLanded(const blockObject& record) const {
    // Landing has no field of its own in the record: the block makes its body kinematic on first
    // contact, and that is read here. The record's object must still exist.
    return record.Type->requireComponent<engine::Rigidbody>().isKinematic();
}

void ColumnsController::update() {
    // Without a GameManager the set-up has already stopped with an error line.
    if (!gameManager || !gameManager->getParams() || !playable_) return;
    if (!gameover) {
        taps_.read();
        markers_.update();
    }
    // Outside the test above, so the ending is still looked after once the game is over, when taps
    // no longer count.
    ending_.check();
}

engine::GameObject& ColumnsController::tapHints() const {
    return (amountOfColumns == 2 ? twoColumnsUI : threeColumnsUI)->child(0);
}

// Called by a block in the middle of its collision handling, after its body has been made
// kinematic.
void ColumnsController::CollisionUpdate(int column) { spawner_.landed(column); }

void ColumnsController::Reload() {
    if (!playable_) return;
    // Goes through all three lists whatever the number of columns; with two columns the third is
    // simply empty. A record may outlive its object, hence the test before destroy().
    for (BlockList* list : {&instantiatedObjectsColumn1, &instantiatedObjectsColumn2, &instantiatedObjectsColumn3}) {
        for (auto& record : *list)
            if (engine::GameObject* object = record->Type.get()) gameObject().scene().destroy(*object);
        list->clear();
    }
    // Needed before the spawns below: a column still counted as full would make spawn() return
    // without a block.
    blocksPerColumn = std::vector<int>(3, 0);
    // Block numbers start at 1 again, and with them the gravity stages and the numbers at which
    // stones come.
    columnSpawns = std::vector<int>(3, 0);
    ++playsStarted;
    fadeIcons = false;
    twoColumnsUI->child(0).requireComponent<engine::CanvasGroup>().alpha = 1.0f;
    threeColumnsUI->child(0).requireComponent<engine::CanvasGroup>().alpha = 1.0f;
    Goal->child(0).requireComponent<engine::SpriteRenderer>().color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    // Takes back what the spawns of the last play added to the gravity.
    gravity = float(startGravity);
    engine::Physics::setGravity({0.0f, float(startGravity), 0.0f});
    scoring_.setScore(0);
    if (infiniteGame) {
        scoreText->text = std::to_string(score);
        highscore = engine::Prefs::getInt(level, highscore);
        highscoreText->text = std::to_string(highscore);
    } else {
        scoring_.setCountdown(engine::parseInt(gameManager->getParam("countdown")));
        amountOfStones = engine::parseInt(gameManager->getParam("stones"));
        previousScore = engine::Prefs::getInt(level, previousScore);
        // The same text shows the countdown in a finite level and the score in an endless one.
        scoreText->text = std::to_string(countdown);
    }
    gameover = false;
    particlesPlayed = false;
    if (music == 1) {
        BGM->stop();
        BGM->play();
    }
    // Last again, once the lists are empty and the counts and gravity are back at their starting
    // values.
    for (int column = 0; column < int(columns.size()); ++column) spawner_.spawn(column);
}

}  // namespace huedrop
