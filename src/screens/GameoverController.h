#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "screens/ShareText.h"
#include "shell/GameManager.h"

#include <optional>
#include <string>

namespace huedrop {

/// The results screen: the stars of a finite level's best score (and the next
/// level once the star total opens it), or an endless level's score and high
/// score; then next, restart or the menu.
class GameoverController : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<engine::GameObject> Stars;
    engine::Handle<engine::GameObject> NextButton;
    engine::Handle<engine::Text> gameScore;
    engine::Handle<engine::Text> highScore;
    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::AudioSource> clickAudio;
    engine::Handle<engine::GameObject> Finite;
    engine::Handle<engine::GameObject> Infinite;
    engine::Handle<engine::GameObject> Background;
    engine::Handle<engine::Text> shareNote;  // what Share did, or why not
    engine::Handle<engine::GameObject> WatchButton;  // shown when the level's best play is kept

    engine::Handle<GameManager> gameManager;
    std::string level;
    bool infinite = false;
    int score = 0;
    int highscore = 0;
    int stars = 0;

    /// Shows the results of the level just played; without a usable parameter set it goes to the menu.
    void start() override;
    /// The back key works as the menu button.
    void update() override;

    /// Stars of the best score, the level number, and the next button when the star total opens it.
    void levelResults();
    /// Plays the following level of the same group.
    void loadNext();
    /// Plays the same level again.
    void loadRestart();
    /// Back to the menu, keeping the current parameter set.
    void loadMain();
    /// Watches the level's best play again, in the game scene, on the records it was played on.
    void watchBest();
    /// The kept replay of this level's best play, if any.
    std::optional<std::string> bestReplay() const;
    /// Hands this play's result, with the replay of the play, to the platform's share.
    void share();
    /// The result as the share text tells it: the level, this play's score and stars, the final columns.
    ShareText::Result shareResult() const;

private:
    int group() const;
    int index() const;
    bool usableParameters() const;
};

}  // namespace huedrop
