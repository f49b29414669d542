#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "screens/FirstPlayGuide.h"
#include "screens/SettingsController.h"
#include "shell/GameManager.h"

namespace huedrop {

/// The pause overlay of the play field: pauses and resumes through the time
/// scale, restarts the level or returns to the menu. Every way out sets the
/// time scale back to 1 before the scene change, since the cross-fade waits in game time.
class UIController : public engine::Behaviour {
public:
    engine::Handle<GameManager> gameManager;
    engine::Handle<engine::GameObject> pausePanel;  // scene setting
    bool paused = false;
    engine::Handle<engine::AudioSource> clickAudio;  // scene setting
    engine::Handle<SettingsController> settings;     // scene setting: the panel the overlay opens
    engine::Handle<FirstPlayGuide> guide;            // scene setting, when the play has one

    /// Hides the overlay.
    void start() override;
    /// The back key closes the settings or the guide first; otherwise it pauses, or
    /// goes to the menu when paused. Losing the window focus pauses, unless the guide holds play.
    void update() override;

    /// Pauses, or resumes when already paused (with a click either way). Once
    /// a scene change has begun it does not pause: the cross-fade waits in game time.
    void pauseGame();
    /// Ends the pause: time scale 1, overlay hidden.
    void disablePause();
    /// Plays the level being played again, from a fresh parameter set.
    void loadRestart();
    /// Leaves for the menu, keeping the current parameter set.
    void loadMain();
    /// Opens the settings panel over the overlay (its gear).
    void openSettings();

private:
    bool leaving() const;
    bool guideHolds() const { return guide && guide->holdsPlay(); }
};

}  // namespace huedrop
