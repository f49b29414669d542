/*
 * Shows, flips and resets the player's settings, with the scene objects themselves holding the
 * open and asking states: both are read back from whether the panel and the question are active.
 * Opening and toggling go through refresh, which redraws every switch from its record, so no
 * second copy of a value is kept that could fall out of step. onChanged and onProgressReset run
 * last, once the records are written and the panel is up to date.
 */
#include "screens/SettingsController.h"

#include "engine/app/BufferScale.h"
#include "engine/core/EventLog.h"
#include "engine/core/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/prefs/PrefStore.h"
#include "shell/FirstPlay.h"
#include "shell/RecordKeys.h"

namespace huedrop {

namespace {
const char* nameOf(Settings::Switch which) {
    switch (which) {
    case Settings::Switch::Music: return "music";
    case Settings::Switch::Sounds: return "sounds";
    case Settings::Switch::Glyphs: return "glyphs";
    case Settings::Switch::ReducedMotion: return "reducedMotion";
    case Settings::Switch::Vibration: return "vibration";
    case Settings::Switch::Sharpness: return "sharpness";
    }
    return "";
}
// A switch whose setting this device has.
bool usableHere(Settings::Switch which) {
    if (which == Settings::Switch::Vibration) return engine::Haptics::current().available();
    if (which == Settings::Switch::Sharpness) return engine::BufferScale::adjustable();
    return true;
}
}  // namespace

void SettingsController::start() {
    confirmation->setActive(false);
    panel->setActive(false);
}

bool SettingsController::isOpen() const { return panel && panel->activeSelf(); }

// The question's own active flag says nothing about the panel it lies over, so both must be
// active.
bool SettingsController::confirming() const { return isOpen() && confirmation && confirmation->activeSelf(); }

void SettingsController::click() {
    if (clickAudio) clickAudio->play();
}

void SettingsController::open() {
    refresh();
    confirmation->setActive(false);
    // Asked before the panel is activated, since isOpen reads that very flag; opening a panel that
    // is already open makes no sound.
    if (!isOpen()) click();
    panel->setActive(true);
}

void SettingsController::close() {
    if (!isOpen()) return;
    click();
    confirmation->setActive(false);
    panel->setActive(false);
}

// One press closes one layer: with the question up, the first press closes it, the second closes
// the panel and the third returns false. UIController goes on to the guide, the pause or the menu
// only after a false.
bool SettingsController::handleBack() {
    if (confirming()) {
        cancelReset();
        return true;
    }
    if (!isOpen()) return false;
    close();
    return true;
}

void SettingsController::toggle(Settings::Switch which) {
    // Refused ahead of the click, so a press on an unusable switch leaves no sound, record, event
    // or callback.
    if (!usableHere(which)) return;
    click();
    bool on = false;
    if (which == Settings::Switch::Music) {
        // One record behind two controls: the menu's button keeps its own value and icon in step.
        if (toggleMusic) {
            toggleMusic();
        } else {
            const int music = engine::Prefs::getInt(RecordKeys::music, RecordKeys::defaultMusic);
            engine::Prefs::setInt(RecordKeys::music, Settings::toggledMusic(music));
        }
        // Read back from the record, because toggleMusic returns nothing and may have made the
        // change in place of the lines above.
        on = Settings::isOn(which);
    } else {
        on = !Settings::isOn(which);
        Settings::set(which, on);
    }
    engine::EventLog::emit("settings", {{"setting", nameOf(which)}, {"on", on}});
    refresh();
    if (onChanged) onChanged(which, on);
}

void SettingsController::showGuideAgain() {
    click();
    FirstPlay::showAgain();
    refresh();
}

void SettingsController::askReset() {
    click();
    confirmation->setActive(true);
}

void SettingsController::cancelReset() {
    click();
    confirmation->setActive(false);
}

void SettingsController::confirmReset() {
    click();
    Settings::resetProgress();
    engine::EventLog::emit("settings", {{"reset", "progress"}});
    confirmation->setActive(false);
    panel->setActive(false);
    if (onProgressReset) onProgressReset();
}

void SettingsController::refresh() {
    const bool canVibrate = usableHere(Settings::Switch::Vibration);
    const bool canSharpen = usableHere(Settings::Switch::Sharpness);
    for (auto& [which, look] : switches) {
        const bool usable = usableHere(which);
        // A switch the device cannot use shows off even when its record says on; the record itself
        // is left as it was.
        const bool on = usable && Settings::isOn(which);
        if (look.track)
            if (auto* button = look.track->gameObject().getComponent<engine::Button>()) button->interactable = usable;
        if (look.track) look.track->color = on ? onColor : offColor;
        // With a knobTravel of 26 the knob stands at 26 when on and at -26 when off, while the
        // word goes to -30 or 30.
        if (look.knob) look.knob->anchoredPosition.x = on ? knobTravel : -knobTravel;
        if (look.state) {
            if (which == Settings::Switch::Sharpness) look.state->text = on ? "<b>AUTO</b>" : "<b>FULL</b>";
            else look.state->text = on ? "<b>ON</b>" : "<b>OFF</b>";
            // The word sits on the side the knob has left.
            if (auto* place = look.state->gameObject().getComponent<engine::RectTransform>())
                place->anchoredPosition.x = on ? -(knobTravel + 4.0f) : knobTravel + 4.0f;
        }
    }
    if (vibrationNote) vibrationNote->text = canVibrate ? "" : "Not on this device";
    if (vibrationLabel) vibrationLabel->anchoredPosition.y = canVibrate ? 0.0f : -12.0f;
    if (sharpnessNote) sharpnessNote->text = canSharpen ? "" : "Always full here";
    if (sharpnessLabel) sharpnessLabel->anchoredPosition.y = canSharpen ? 0.0f : -12.0f;
    if (guideNote) guideNote->text = FirstPlay::seen() ? "" : "It shows when Level 1 next starts";
}

}  // namespace huedrop
