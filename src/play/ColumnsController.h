#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Text.h"
#include "play/BlockSpawner.h"
#include "play/BreakFinder.h"
#include "play/ColumnTaps.h"
#include "play/FieldMarkers.h"
#include "play/PlayEnding.h"
#include "play/PlayScoring.h"
#include "play/StonePlanner.h"

#include <functional>

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace huedrop {

class GameManager;
struct ColumnsControllerProbe;

/// The play field of the "Game" scene, on the object "Columns": the level in
/// play, its stone plan, the three block lists, gravity and counters. Its rules
/// live in the parts it holds: spawning, taps, breaks, scoring, markers, the end of play.
class ColumnsController : public engine::Behaviour {
public:
    /// One spawn in a column's block list.
    struct blockObject {
        engine::Handle<engine::GameObject> Type;  // the block's scene object
        int Color = 0;                            // colour index; amountOfColors marks a stone
    };
    using stoneObject = StonePlanner::Stone;
    using BlockList = std::vector<std::shared_ptr<blockObject>>;
    using StonePlan = StonePlanner::Plan;

    engine::Handle<GameManager> gameManager;
    int theme = 0;
    bool infiniteGame = true;
    int amountOfColumns = 3;
    int amountOfColors = 3;
    int amountOfStones = 0;
    StonePlan stonesPerColumn;
    engine::Handle<engine::GameObject> twoColumnsUI;    // scene
    engine::Handle<engine::GameObject> threeColumnsUI;  // scene
    engine::Handle<engine::GameObject> highscoreUI;     // scene
    int marginTwoColumns = 13;
    std::vector<int> blocksPerColumn = std::vector<int>(3, 0);
    int areaSize = 0;
    std::vector<int> columnSpawns = std::vector<int>(3, 0);
    engine::Handle<engine::GameObject> Camera;  // scene
    float originalZoom = 0.0f;
    glm::vec3 originalPositionCamera{0.0f};
    glm::vec3 originalRotationCamera{0.0f};
    int cameraAnimationUntilBlock = 6;
    float cameraZoomOutSpeed = 4.0f;
    float cameraMovementSpeed = 9.5f;
    float cameraRotationSpeed = 3.5f;
    engine::Handle<engine::GameObject> Goal;  // scene
    engine::Prefab Block;                     // scene
    engine::MaterialRef blueBlock;            // scene
    engine::MaterialRef redBlock;             // scene
    engine::MaterialRef yellowBlock;          // scene
    engine::MaterialRef stoneBlock;           // scene
    std::vector<engine::MaterialRef> colors;
    std::vector<engine::Color> colorCodes;
    std::vector<engine::Handle<engine::GameObject>> columns;
    BlockList instantiatedObjectsColumn1;
    BlockList instantiatedObjectsColumn2;
    BlockList instantiatedObjectsColumn3;
    int startGravity = -300;
    float gravity = -300.0f;
    int maxGravity = -1000;
    float incrementGravity = 2.5f;
    std::vector<int> maxRandomGravity{-100, -200, -300};
    std::vector<int> gravitySpawnAmount{5, 20};
    int randomBlockHeight = 20;
    int stoneSpawnAfter = 28;
    std::string level;
    int countdown = 0;
    int originalCountdown = 0;
    int previousScore = 0;
    int score = 0;
    int highscore = 0;
    int blocksBroken = 0;  // by this scene, over every play in it
    int playsStarted = 0;  // the first play and every replay in place
    engine::Handle<engine::Text> scoreText;      // scene
    engine::Handle<engine::Text> highscoreText;  // scene
    bool fadeIcons = false;
    bool particlesPlayed = false;
    int goalStart = 7;
    int gameoverLimit = 12;
    bool gameover = false;
    int music = 1;
    engine::Handle<engine::AudioSource> BGM;         // scene
    /// The track of a theme, given to BGM as the play starts (none keeps BGM's clip).
    std::function<engine::AudioClipRef(int theme)> musicOfTheme;  // scene
    engine::Handle<engine::AudioSource> breakAudio;  // scene

    /// Set-up: reads the level, draws the stone plan, lays out the columns and spawns the first blocks.
    /// A level of other than two or three columns or colours is refused with a warning and never plays.
    void start() override;
    /// The per-frame driver: taps, tap hints and goal marker while playing; the end-of-play check always.
    void update() override;

    /// A block of `column` landed: shake, break search, recount, next spawn. Nothing once play has ended.
    void CollisionUpdate(int column);
    /// Cycles the colour of the falling block of `column`, as a tap on its strip does.
    void tapColumn(int column) { taps_.toggle(column); }
    /// Restarts the level in place (same stone plan and colours).
    void Reload();

    /// The block list of a column: 0 -> Column1, 1 -> Column2, any other -> Column3.
    BlockList& objectsForColumn(int column);
    /// The colour index of the listed block that is `object`, or -1 when it is not listed in `column`.
    int colorOf(int column, const engine::GameObject& object);

    /// True once the block's body has come to rest on its stack.
    bool isLanded(const blockObject& record) const;
    /// False when the set-up refused the level: nothing spawns, taps and markers stay still.
    bool playable() const { return playable_; }

private:
    friend struct ColumnsControllerProbe;
    friend class BlockSpawner;
    friend class BreakFinder;
    friend class ColumnTaps;
    friend class FieldMarkers;
    friend class PlayEnding;
    friend class PlayScoring;

    bool playable_ = true;
    engine::GameObject& tapHints() const;
    BlockSpawner spawner_{*this};
    ColumnTaps taps_{*this};
    BreakFinder breaks_{*this};
    PlayScoring scoring_{*this};
    FieldMarkers markers_{*this};
    PlayEnding ending_{*this};
};

}  // namespace huedrop
