#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/Settings.h"

#include <functional>
#include <map>

namespace huedrop {

/// The settings panel, over the menu or the pause overlay: switches for the
/// music, the sound effects, the glyphs on the blocks, reduced motion and
/// vibration, and the sharpness (auto: fewer pixels while frames run slow; full:
/// every pixel of the screen); the first-play guide brought back; and the progress
/// reset behind a question. Each switch shows its own record, read again whenever
/// the panel opens; where the device cannot vibrate, or always draws every pixel,
/// that switch shows off (full), takes no press and its row says why.
class SettingsController : public engine::Behaviour {
public:
    /// How a switch shows its state: the track's colour, the knob's side and a word.
    struct SwitchLook {
        engine::Handle<engine::Image> track;
        engine::Handle<engine::RectTransform> knob;
        engine::Handle<engine::Text> state;
    };

    // Scene settings.
    engine::Handle<engine::GameObject> panel;         // the whole panel; hidden while closed
    engine::Handle<engine::GameObject> confirmation;  // the reset's question, over the panel
    std::map<Settings::Switch, SwitchLook> switches;
    engine::Handle<engine::Text> guideNote;           // says when the guide comes again
    engine::Handle<engine::Text> vibrationNote;       // says when the device cannot vibrate
    engine::Handle<engine::RectTransform> vibrationLabel;  // the row's word, raised over that note
    engine::Handle<engine::Text> sharpnessNote;       // says when the screen's pixels are always all drawn
    engine::Handle<engine::RectTransform> sharpnessLabel;
    engine::Handle<engine::AudioSource> clickAudio;
    engine::Color onColor = engine::Color::rgb255(22, 122, 70);
    engine::Color offColor = engine::Color::rgb255(74, 78, 104);
    float knobTravel = 26.0f;  // reference pixels either side of the track's middle
    /// The screen's own music control (the menu's button), so that both show one record; none: the record alone.
    std::function<void()> toggleMusic;
    /// A switch changed; the scene applies it at once where it can (the play's music, the blocks).
    std::function<void(Settings::Switch, bool on)> onChanged;
    /// The progress was reset; the scene shows it (the menu opens afresh).
    std::function<void()> onProgressReset;

    /// Hides the panel and the question.
    void start() override;

    bool isOpen() const;
    bool confirming() const;
    /// Shows the panel, each switch as its record says now.
    void open();
    void close();
    /// The back key: closes the question, else the panel. False when neither was open,
    /// and the back key does what it does without the panel.
    bool handleBack();

    void toggle(Settings::Switch which);
    /// The guide comes again the next time the first level is opened from the menu.
    void showGuideAgain();
    void askReset();
    void cancelReset();
    /// Clears every best (the stars and the open levels with them), then onProgressReset.
    void confirmReset();
    /// Shows each switch and the guide's note as the records say.
    void refresh();

private:
    void click();
};

}  // namespace huedrop
