#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "screens/CardEdge.h"
#include "screens/SettingsController.h"
#include "screens/StatsController.h"
#include "shell/GameManager.h"

#include <optional>
#include <string>
#include <vector>

namespace huedrop {

/// The menu: works out stars and open levels from the stored best scores,
/// switches themes with a background fade, flips the music setting and starts
/// the chosen level.
class MainController : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<engine::Text> starsText;
    engine::Handle<engine::AudioSource> clickAudio;

    engine::Handle<GameManager> gameManager;
    engine::Handle<engine::ScrollSnap> scrollSnap;
    engine::Handle<engine::GameObject> sound;
    engine::Handle<engine::GameObject> background;
    engine::Handle<engine::GameObject> backgroundTransition;
    engine::Handle<SettingsController> settings;  // scene setting; the back key closes it first
    engine::Handle<StatsController> statistics;   // scene setting; the back key closes it too
    int theme = 0;
    bool transition = false;
    int music = 1;
    int stars = 0;
    std::vector<int> highscores;
    std::vector<bool> unlocked;  // one entry per group plus one; the last stays false
    std::vector<CardEdge> cardEdges;  // scene setting: the rims the menu colours for the background behind them

    /// Counts stars, opens levels and groups and shows the records; turns the carousel to the stored theme.
    void start() override;
    /// The back key closes the settings, else quits; a running background fade moves on.
    void update() override;

    /// The carousel settled on another panel: that panel becomes the stored theme, with a fade.
    void onPanelChanged();
    /// Starts the level with this id (a level button).
    void loadGame(const std::string& parameters);
    /// Watches the kept best play of the level with this id (a press held on its button).
    void watchBest(const std::string& level);
    /// The kept best play of a level, if any; none on records in memory (a watched play).
    static std::optional<std::string> keptBest(const std::string& level);
    /// Flips the stored music setting (1 on, 0 off) and its icon.
    void toggleMusic();
    /// Opens the settings panel (the gear).
    void openSettings();
    /// Opens the statistics panel.
    void openStatistics();
    /// Starts today's daily play, today as the calendar says (UTC).
    void loadDaily();
    /// Shows the decoration of the current theme only.
    void updateBlocks();
    /// Shows the music-on icon exactly when music is 1.
    void updateMusicIcon();
    /// Colours the cards' rims for the backgrounds they are seen on now: those of
    /// the shown theme only, or (`all`) the carousel panels' own ones too.
    void paintCardEdges(bool all = true);

private:
    /// A locked world's overlay says how many of the stars it needs the player holds ("3 / 10 ★").
    static void showProgress(engine::GameObject& lock, int have, int needed);
    float tint(int panel) const;
    glm::ivec2 paintedFor_{0, 0};  // the screen size the rims were coloured for
    const engine::SpriteRef& backgroundOf(int panel) const;
};

}  // namespace huedrop
