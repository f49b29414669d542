/*
 * Runs the guide as a small state machine: showing_ says whether it is up, and step_ which page is
 * lit. start opens it through show, advance walks the pages, and both the last page and the back
 * key leave through dismiss. Calls that arrive while it is hidden do nothing, so play is not
 * disturbed.
 */
#include "screens/FirstPlayGuide.h"

#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "shell/FirstPlay.h"

namespace huedrop {

void FirstPlayGuide::start() {
    overlay->setActive(false);
    if (FirstPlay::takeGuide()) show();
}

void FirstPlayGuide::update() {
    if (!showing_) return;
    const engine::Input& input = engine::Input::current();
    if (input.keyPressed() && !input.backPressed()) advance();
}

void FirstPlayGuide::show() {
    // Before the first physics step of the play: nothing falls while the guide is read.
    engine::Time::setTimeScale(0);
    showing_ = true;
    step_ = 0;
    overlay->setActive(true);
    showStep();
    engine::EventLog::emit("guide", {{"shown", true}});
}

void FirstPlayGuide::advance() {
    if (!showing_) return;
    if (clickAudio) clickAudio->play();
    // With three steps, step_ 2 is the last and ends the guide; with an empty list the first
    // advance does.
    if (step_ + 1 >= int(steps.size())) {
        dismiss();
        return;
    }
    ++step_;
    showStep();
}

void FirstPlayGuide::dismiss() {
    if (!showing_) return;
    showing_ = false;
    overlay->setActive(false);
    FirstPlay::markSeen();
    engine::Time::setTimeScale(1);
    // step_ is not reset on leaving, so the event tells at which step the guide ended.
    engine::EventLog::emit("guide", {{"shown", false}, {"step", step_}});
}

bool FirstPlayGuide::handleBack() {
    if (!showing_) return false;
    if (clickAudio) clickAudio->play();
    dismiss();
    return true;
}

void FirstPlayGuide::showStep() {
    for (int i = 0; i < int(steps.size()); ++i)
        if (steps[std::size_t(i)]) steps[std::size_t(i)]->setActive(i == step_);
    for (int i = 0; i < int(dots.size()); ++i)
        if (engine::Image* dot = dots[std::size_t(i)].get()) dot->color = {1.0f, 1.0f, 1.0f, i == step_ ? 1.0f : 0.35f};
    if (nextLabel) nextLabel->text = step_ + 1 >= int(steps.size()) ? "<b>PLAY</b>" : "<b>NEXT</b>";
}

}  // namespace huedrop
