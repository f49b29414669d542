// ColumnsController: spawning, landing, breaking, scoring and the end of play.
#include "engine/core/EventLog.h"
#include "engine/core/Mathf.h"
#include "engine/core/Parse.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "play/BlockController.h"
#include "play/CameraShake.h"
#include "play/ColumnPan.h"
#include "play/ColumnsController.h"
#include "shell/FinalColumns.h"

#include <algorithm>
#include "play/HapticSetting.h"
#include "play/MotionSetting.h"
#include "shell/GameManager.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace huedrop {

namespace {
int largest(const std::vector<int>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}
int sum(const std::vector<int>& values) { return std::accumulate(values.begin(), values.end(), 0); }
}  // namespace

// Gives the column its next block, unless some column has reached gameoverLimit, a limited play
// has used up its spawns over all columns together, or this column still has a block in the air.
// That last test keeps a column to one falling block at a time.
void ColumnsController::spawnBlocks(int column) {
    if (largest(blocksPerColumn) >= gameoverLimit) return;
    if (sum(columnSpawns) >= originalCountdown && !infiniteGame) return;
    BlockList& list = objectsForColumn(column);
    for (auto& record : list)
        if (record->Type && !isLanded(*record)) return;

    // n counts this column's spawns from 1 and picks how wide the random extra pull is: with
    // limits 5 and 20, spawns 1 to 4 draw towards -100, 5 to 19 towards -200, later ones towards
    // -300. At a gravity of -300 the tenth block may so fall at up to -500. The value is set for
    // the whole physics world, so blocks falling in other columns feel it too.
    const int n = ++columnSpawns.at(std::size_t(column));
    const int stage = n < gravitySpawnAmount.at(0) ? 0 : n < gravitySpawnAmount.at(1) ? 1 : 2;
    const int r = engine::Random::range(0, maxRandomGravity.at(std::size_t(stage)));
    const float spawnGravity = gravity + float(r);
    engine::Physics::setGravity({0.0f, spawnGravity, 0.0f});

    int index = engine::Random::range(0, amountOfColors);
    engine::GameObject& anchor = *columns.at(std::size_t(column));
    const glm::vec3 a = anchor.position();
    const float y = engine::Random::range(a.y - float(randomBlockHeight), a.y + float(randomBlockHeight));

    bool stone = false;
    if (infiniteGame) {
        // The division runs first: with stoneSpawnAfter at 28, n - 7 must be a multiple of 4, so a
        // column's first stone is spawn 31, then 35, 39 and so on.
        stone = n > stoneSpawnAfter && (n - stoneSpawnAfter / 4) % 4 == 0;
    } else {
        // A planned stone is matched by the column's own spawn number, not by the count over all
        // columns.
        stone = std::any_of(stonesPerColumn.begin(), stonesPerColumn.end(),
                            [&](const std::shared_ptr<stoneObject>& s) { return s->Column == column && s->Number == n; });
    }
    // A stone takes the last entry of colors, and colorCodes needs an entry at the same index,
    // since at() throws past the end.
    if (stone) index = int(colors.size()) - 1;

    engine::GameObject& block = gameObject().scene().instantiate(Block, {a.x, y, a.z}, glm::vec3(0.0f));
    block.requireComponent<BlockController>().column = column;
    auto record = std::make_shared<blockObject>();
    record->Type = block.handle();
    record->Color = index;
    // Added at the end, so the list runs from the bottom of the stack upwards; breakBlocks takes
    // neighbours in the list for neighbours in the stack.
    list.push_back(record);
    block.requireComponent<engine::MeshRenderer>().material = colors.at(std::size_t(index));
    block.setParent(&anchor, true);
    block.child(0).requireComponent<engine::ParticleSystem>().startColor = colorCodes.at(std::size_t(index));
    block.child(1).requireComponent<engine::ParticleSystem>().startColor = colorCodes.at(std::size_t(index));

    // The step is shared out among the columns: with three of them and 2.5, each spawn adds about
    // 0.83 of pull. The random extra of this spawn is not carried over.
    if (gravity > float(maxGravity)) gravity -= incrementGravity / float(amountOfColumns);
    // Fields are built only for a log that is kept: spawns, breaks and scores come several times a second.
    if (engine::EventLog::wants("spawn"))
        engine::EventLog::emit("spawn", {{"column", column}, {"n", n}, {"color", index}, {"stone", stone},
                                         {"gravity", spawnGravity}});
    startRoutine(WaitForScore());
}

// The order matters: breaking comes before the recount, so a column that lands its twelfth block
// and breaks three counts 9 and does not overflow, and spawnBlocks then decides on the fresh
// counts.
void ColumnsController::CollisionUpdate(int column) {
    if (gameover) return;
    startRoutine(Camera->requireComponent<CameraShake>().Shake(0.1f, 0.1f));
    breakBlocks(column);
    reloadBlocksPerColumn(false);
    spawnBlocks(column);
}

void ColumnsController::breakBlocks(int column) {
    BlockList& list = objectsForColumn(column);
    bool broke = false;
    for (int i = 0; i < int(list.size()); ++i) {
        // i is the middle of a possible three, so the lowest and the topmost block are passed
        // over. The size is read anew each time because a break shortens the list.
        if (!(1 <= i && i <= int(list.size()) - 2)) continue;
        const blockObject& here = *list[std::size_t(i)];
        const blockObject& below = *list[std::size_t(i - 1)];
        const blockObject& above = *list[std::size_t(i + 1)];
        if (!(isLanded(here) && isLanded(below) && isLanded(above))) continue;
        // Colours are compared by index alone, so three stones in a row, sharing one index, break
        // as well.
        if (here.Color != below.Color || here.Color != above.Color) continue;
        // Copied before the removal, which may free the record that here refers to.
        const int color = here.Color;
        deleteObjectFromColumn(column, i - 1, 3);
        blocksBroken += 3;
        if (engine::EventLog::wants("break")) engine::EventLog::emit("break", {{"column", column}, {"color", color}});
        // Set before addScore, which starts the sound.
        if (breakAudio) breakAudio->pan = columnPan(column, amountOfColumns);
        addScore(true);
        broke = true;
    }
    // One buzz for the landing, however many threes it broke.
    if (broke) HapticSetting::blocksBroke();
}

// Removes amount blocks from index upwards. The index stays the same because each erase closes the
// gap: index 2 with amount 3 takes the blocks at 2, 3 and 4.
void ColumnsController::deleteObjectFromColumn(int column, int index, int amount) {
    BlockList& list = objectsForColumn(column);
    for (int k = 0; k < amount; ++k) {
        if (index < 0 || index >= int(list.size()))
            throw std::out_of_range("column " + std::to_string(column) + " has no block " + std::to_string(index) +
                                    " to remove (it holds " + std::to_string(list.size()) + ")");
        // This copy keeps the record alive once the list has dropped it.
        auto record = list[std::size_t(index)];
        list.erase(list.begin() + index);
        if (engine::GameObject* block = record->Type.get()) {
            block->requireComponent<BlockController>().Remove();
            // A removed block stays in the world, hidden, for its last second; the
            // column's next block must fall past it, not land on it in mid-air.
            block->requireComponent<engine::Rigidbody>().setDetectCollisions(false);
        }
    }
    // Turns collisions on for the blocks still listed; the removed ones have left the list, so
    // theirs stay off.
    reloadBlocksPerColumn(true);
}

void ColumnsController::reloadBlocksPerColumn(bool checkCollisions) {
    std::vector<int> counts(std::size_t(std::max(amountOfColumns, 0)), 0);
    for (int i = 0; i < int(columns.size()); ++i) {
        for (auto& record : objectsForColumn(i)) {
            engine::GameObject* object = record->Type.get();
            if (!object) continue;
            auto& body = object->requireComponent<engine::Rigidbody>();
            // Only a kinematic body counts, so a block still falling does not bring its column
            // nearer to the limit.
            if (body.isKinematic()) counts.at(std::size_t(i)) += 1;
            if (checkCollisions) body.setDetectCollisions(true);
        }
    }
    blocksPerColumn = counts;
}

void ColumnsController::setScore(int value) {
    if (value == score) return;
    score = value;
    if (engine::EventLog::wants("score")) engine::EventLog::emit("score", {{"value", score}});
}

void ColumnsController::setCountdown(int value) {
    if (value == countdown) return;
    countdown = value;
    if (engine::EventLog::wants("countdown")) engine::EventLog::emit("countdown", {{"value", countdown}});
}

// The two modes score differently. In an endless play each spawn earns a point a second later and
// a break only sounds; in a limited play each spawn takes one off the countdown and a break earns
// the point.
void ColumnsController::addScore(bool broke) {
    if (infiniteGame) {
        if (broke) {
            breakAudio->play();
            return;
        }
        setScore(score + 1);
        scoreText->text = std::to_string(score);
        // highscore keeps the value read when the play began, so with a best of 40 the scores 41,
        // 42 and so on are each stored, and the last one stored is the highest.
        if (score > highscore) engine::Prefs::setInt(level, score);
        return;
    }
    if (!broke) {
        setCountdown(countdown - 1);
        scoreText->text = std::to_string(countdown);
        return;
    }
    breakAudio->play();
    setScore(score + 1);
    if (score > previousScore) engine::Prefs::setInt(level, score);
}

engine::Routine ColumnsController::WaitForScore() {
    co_await engine::waitSeconds(1);
    addScore(false);
}

// Writes each column as a string from the bottom up: with three colours, the indices 0, 0, 2 and 3
// give "bbys". A block still in the air is included.
void ColumnsController::noteFinalColumns() {
    FinalColumns::level = level;
    FinalColumns::columns.clear();
    for (int i = 0; i < amountOfColumns; ++i) {
        std::string column;
        for (const auto& block : objectsForColumn(i)) {
            const bool stone = block->Color >= amountOfColors;
            column += stone ? 's' : "bry"[std::clamp(block->Color, 0, 2)];
        }
        FinalColumns::columns.push_back(column);
    }
}

// Runs every frame. An overflow is tested first, so it wins over a countdown that ends at the same
// time; it fades the goal line before leaving, while the countdown's end leaves at once.
void ColumnsController::gameOver() {
    if (largest(blocksPerColumn) >= gameoverLimit) {
        if (!gameover) {
            noteFinalColumns();
            engine::EventLog::emit("gameover", {{"reason", "overflow"}, {"score", score}});
            HapticSetting::playOver();
            // The play is over: its best goes to disk now, not at the end of the interval.
            engine::Prefs::writeNow();
        }
        gameover = true;
        auto& sprite = Goal->child(0).requireComponent<engine::SpriteRenderer>();
        // Each frame takes off a share of what is left, a tenth at 0.02 seconds, so the alpha
        // nears 0 without reaching it; hence the cut-off at 0.1.
        sprite.color = engine::Mathf::lerp(sprite.color, engine::Color{1.0f, 1.0f, 1.0f, 0.0f},
                                           5.0f * float(engine::Time::deltaTime()));
        if (sprite.color.a < 0.1f) {
            sprite.color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
            // This branch is entered again on later frames; the flag keeps the burst and the reset
            // routine to one each.
            if (!particlesPlayed) {
                MotionSetting::playBurst(Goal->child(1).requireComponent<engine::ParticleSystem>());
                particlesPlayed = true;
                startRoutine(WaitForReset());
            }
        }
    }
    if (gameover) return;
    // With originalCountdown at 0 the first test always holds, and only a block in the air keeps
    // the play going.
    if (sum(columnSpawns) >= originalCountdown && spawningStopped()) {
        gameover = true;
        noteFinalColumns();
        engine::EventLog::emit("gameover", {{"reason", "countdown"}, {"score", score}});
        HapticSetting::playOver();
        engine::Prefs::writeNow();
        storeScoreAndLeave();
    }
}

bool ColumnsController::spawningStopped() {
    // Newest first: a column's falling block is its last, below it lie the landed
    // ones, and an endless play asks this every frame.
    for (int i = 0; i < int(columns.size()); ++i) {
        const BlockList& list = objectsForColumn(i);
        for (auto record = list.rbegin(); record != list.rend(); ++record)
            if ((*record)->Type && !isLanded(**record)) return false;
    }
    return true;
}

// Started after the last spawn's WaitForScore and just as long, so that spawn's point is in the
// score before it is stored.
engine::Routine ColumnsController::WaitForReset() {
    co_await engine::waitSeconds(1);
    storeScoreAndLeave();
}

void ColumnsController::storeScoreAndLeave() {
    const std::string value = std::to_string(score);
    // A play replayed in place after an earlier end already stored "score"; the
    // set refuses a second add, so the results show the latest play by replacing it.
    ParamSet* parameters = gameManager->getParams();
    if (parameters && parameters->count("score")) (*parameters)["score"] = value;
    else gameManager->setParam("score", value);
    gameManager->LoadLevel("GameOver");
}

// Lists and counters must be emptied before the spawns at the end, since a leftover falling block,
// a full column or a used-up spawn count would make spawnBlocks return early.
void ColumnsController::Reload() {
    for (BlockList* list : {&instantiatedObjectsColumn1, &instantiatedObjectsColumn2, &instantiatedObjectsColumn3}) {
        for (auto& record : *list)
            if (engine::GameObject* object = record->Type.get()) gameObject().scene().destroy(*object);
        list->clear();
    }
    blocksPerColumn = std::vector<int>(3, 0);
    columnSpawns = std::vector<int>(3, 0);
    ++playsStarted;
    fadeIcons = false;
    twoColumnsUI->child(0).requireComponent<engine::CanvasGroup>().alpha = 1.0f;
    threeColumnsUI->child(0).requireComponent<engine::CanvasGroup>().alpha = 1.0f;
    Goal->child(0).requireComponent<engine::SpriteRenderer>().color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    gravity = float(startGravity);
    engine::Physics::setGravity({0.0f, float(startGravity), 0.0f});
    setScore(0);
    if (infiniteGame) {
        scoreText->text = std::to_string(score);
        // Picks up what addScore stored during the play before, so that play's best becomes the
        // mark to beat.
        highscore = engine::Prefs::getInt(level, highscore);
        highscoreText->text = std::to_string(highscore);
    } else {
        setCountdown(engine::parseInt(gameManager->getParam("countdown")));
        amountOfStones = engine::parseInt(gameManager->getParam("stones"));
        previousScore = engine::Prefs::getInt(level, previousScore);
        scoreText->text = std::to_string(countdown);
    }
    gameover = false;
    particlesPlayed = false;
    if (music == 1) {
        BGM->stop();
        BGM->play();
    }
    for (int column = 0; column < int(columns.size()); ++column) spawnBlocks(column);
}

}  // namespace huedrop
