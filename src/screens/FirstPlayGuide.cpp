#include "screens/FirstPlayGuide.h"

#include "engine/core/EventLog.h"
#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "shell/FirstPlay.h"
#include "shell/Settings.h"

#include <cmath>

namespace huedrop {

std::string FirstPlayGuide::verb(bool touch, bool capital) {
    if (touch) return capital ? "Tap" : "tap";
    return capital ? "Click" : "click";
}

void FirstPlayGuide::start() {
    overlay->setActive(false);
    if (FirstPlay::takeGuide()) show();
}

void FirstPlayGuide::update() {
    if (!showing_) return;
    // The words follow the pointer the player uses, and turn when the player changes it.
    setTouch(engine::Input::current().touchInUse());

    if (step_ == Tap) {
        if (hand) {
            // Real time: the play holds still behind the guide, the hand does not.
            const bool steady = Settings::isOn(Settings::Switch::ReducedMotion);
            const float beat = steady ? 0.0f : engine::Mathf::pingPong(float(2.0 * engine::Clock::current().unscaledTime()), 1.0f);
            if (auto* place = hand->getComponent<engine::RectTransform>()) place->anchoredPosition = {0.0f, 14.0f * beat};
        }
        return;
    }
    // The banner gives way to the pause overlay and the settings over it.
    if (breakStep) breakStep->setActive(engine::Time::timeScale() != 0);
    if (field.broken && field.broken() > brokenAtStart_) {
        dismiss(true);
    } else if (field.over && field.over()) {
        // The play ended before a break: the guide comes again at the next first opening.
        dismiss(false);
    }
}

void FirstPlayGuide::show() {
    // Before the first physics step of the play: the first blocks wait in the air.
    engine::Time::setTimeScale(0);
    showing_ = true;
    step_ = Tap;
    column_ = 0;
    const int columns = field.columns ? field.columns() : 2;
    if (field.fallingColor)
        for (int c = 0; c < columns; ++c)
            if (field.fallingColor(c) >= 0) {
                column_ = c;
                break;
            }
    brokenAtStart_ = field.broken ? field.broken() : 0;
    setTouch(engine::Input::current().touchInUse());
    overlay->setActive(true);
    layOutStrip();
    showStep();
    engine::EventLog::emit("guide", {{"shown", true}, {"step", step_}, {"column", column_}});
}

void FirstPlayGuide::tapShownColumn() {
    if (!holdsPlay()) return;
    if (field.tap) field.tap(column_);
    engine::Time::setTimeScale(1);
    step_ = Break;
    showStep();
    engine::EventLog::emit("guide", {{"shown", true}, {"step", step_}});
}

void FirstPlayGuide::dismiss(bool seen) {
    if (!showing_) return;
    showing_ = false;
    overlay->setActive(false);
    if (seen) FirstPlay::markSeen();
    if (step_ == Tap) engine::Time::setTimeScale(1);
    engine::EventLog::emit("guide", {{"shown", false}, {"step", step_}});
}

bool FirstPlayGuide::handleBack() {
    if (!holdsPlay()) return false;
    if (clickAudio) clickAudio->play();
    dismiss(true);
    return true;
}

void FirstPlayGuide::setTouch(bool touch) {
    touch_ = touch;
    if (tapTitle) tapTitle->text = "<b>" + verb(touch_, true) + " this column</b>";
}

void FirstPlayGuide::layOutStrip() {
    const int columns = field.columns ? field.columns() : 2;
    const float from = float(column_) / float(columns);
    const float to = float(column_ + 1) / float(columns);
    // The taps of the play cut the screen into equal strips; these follow them exactly.
    auto span = [](engine::RectTransform* place, float left, float right) {
        if (!place) return;
        place->anchorMin = {left, 0.0f};
        place->anchorMax = {right, 1.0f};
        place->anchoredPosition = {0.0f, 0.0f};
        place->sizeDelta = {0.0f, 0.0f};
    };
    span(dimBefore.get(), 0.0f, from);
    span(strip.get(), from, to);
    span(dimAfter.get(), to, 1.0f);
    if (dimBefore) dimBefore->gameObject().setActive(column_ > 0);
    if (dimAfter) dimAfter->gameObject().setActive(column_ < columns - 1);

    const int color = field.fallingColor ? field.fallingColor(column_) : -1;
    const int colors = field.colors ? field.colors() : 2;
    if (color >= 0 && field.colorCode) {
        if (fromColor) fromColor->color = field.colorCode(color);
        if (toColor) toColor->color = field.colorCode(color + 1 < colors ? color + 1 : 0);
    }
    if (field.colorCode)
        for (const auto& block : alike)
            if (block) block->color = field.colorCode(0);
}

void FirstPlayGuide::showStep() {
    if (tapStep) tapStep->setActive(step_ == Tap);
    if (breakStep) breakStep->setActive(step_ == Break);
}

}  // namespace huedrop
