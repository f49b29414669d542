#include "screens/MenuFeedback.h"

#include "engine/core/DetMath.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/SceneLookup.h"
#include "shell/LevelCatalogue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace huedrop {

namespace {
bool isShut(const engine::GameObject& button) {
    const auto* group = button.getComponent<engine::CanvasGroup>();
    return group && !group->interactable;
}
}  // namespace

engine::GameObject* MenuFeedback::panel(int group) const {
    if (!carousel || group < 0 || group >= carousel->gameObject().childCount()) return nullptr;
    return &carousel->gameObject().child(group);
}

void MenuFeedback::start() {
    if (toast) toast->alpha = 0.0f;
    if (!carousel) return;
    for (int g = 0; g < carousel->gameObject().childCount(); ++g) {
        engine::GameObject& p = carousel->gameObject().child(g);
        for (int j = 0;; ++j) {
            engine::GameObject* button = p.findChild("Level " + std::to_string(j + 1));
            if (!button) break;
            if (engine::GameObject* badge = p.findChild(badgeName(j))) badge->setActive(isShut(*button));
        }
    }
    updateDots();
}

void MenuFeedback::lockedTapped(int group, int index) {
    engine::GameObject* p = panel(group);
    if (!p) return;
    engine::GameObject* button = p->findChild("Level " + std::to_string(index + 1));
    if (!button || !isShut(*button)) return;  // opened since: its own button answers
    engine::GameObject* worldLock = p->findChild("Unlock");
    const bool worldShut = worldLock && worldLock->activeSelf();
    // A shut world says what opens the world; an open one what opens the level.
    const int needed = LevelCatalogue::cell(group, worldShut ? 0 : index, LevelCatalogue::StarsToUnlock);
    if (toastText) toastText->text = "Collect <b>" + std::to_string(needed) + "</b> star" + (needed == 1 ? "" : "s");
    toastLeft_ = toastSeconds;
    if (lockedAudio) lockedAudio->play();

    Shaking shake;
    if (worldShut) {
        shake.parts.push_back(worldLock->handle());
    } else {
        shake.parts.push_back(button->handle());
        for (const std::string& name : {plateName(index), badgeName(index)})
            if (engine::GameObject* part = p->findChild(name)) shake.parts.push_back(part->handle());
    }
    // A tap on a tile already shaking starts it over from where it rests.
    for (auto it = shaking_.begin(); it != shaking_.end();) {
        if (it->parts.front().get() == shake.parts.front().get()) {
            for (std::size_t i = 0; i < it->parts.size(); ++i)
                if (engine::GameObject* part = it->parts[i].get())
                    part->requireComponent<engine::RectTransform>().anchoredPosition.x = it->homeX[i];
            it = shaking_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& part : shake.parts) shake.homeX.push_back(part->requireComponent<engine::RectTransform>().anchoredPosition.x);
    shaking_.push_back(std::move(shake));
}

void MenuFeedback::update() {
    const float dt = float(engine::Time::unscaledDeltaTime());
    if (carousel) {
        const bool dragging = carousel->dragging();
        // At the release, where the swipe decides: the carousel turning to the
        // stored world as the menu opens is not the player's doing and stays quiet.
        if (wasDragging_ && !dragging && carousel->targetPanel() != carousel->currentPanel() && pageAudio) pageAudio->play();
        wasDragging_ = dragging;
        if (swipeHint) swipeHint->setActive(carousel->targetPanel() < carousel->panelCount() - 1);
        // Follows the hand the player uses now: a touch screen may have a mouse too.
        if (swipeHintText) {
            const char* words = swipeHintFor(engine::Input::current().touchInUse());
            if (swipeHintText->text != words) swipeHintText->text = words;
        }
        updateDots();
    }
    updateShakes(dt);
    if (toast) {
        toastLeft_ = std::max(0.0f, toastLeft_ - dt);
        // Fully there for most of its time, then gone over the last half second.
        toast->alpha = std::clamp(toastLeft_ / 0.5f, 0.0f, 1.0f);
    }
}

void MenuFeedback::updateDots() {
    if (!dots || !carousel) return;
    const float at = carousel->position();
    for (int i = 0; i < dots->childCount(); ++i) {
        // The dot of the world in view is full and large; its neighbours fade in as the row moves.
        const float near = std::clamp(1.0f - std::abs(at - float(i)), 0.0f, 1.0f);
        engine::GameObject& dot = dots->child(i).child(0);
        auto& rect = dot.requireComponent<engine::RectTransform>();
        const float edge = 10.0f + 6.0f * near;
        rect.sizeDelta = {edge, edge};
        dot.requireComponent<engine::Image>().color.a = 0.35f + 0.65f * near;
    }
}

void MenuFeedback::dotTapped(int world) {
    if (!carousel || world < 0 || world >= carousel->panelCount()) return;
    if (world != carousel->targetPanel() && pageAudio) pageAudio->play();
    carousel->goToPanel(world);
}

void MenuFeedback::updateShakes(float dt) {
    for (auto it = shaking_.begin(); it != shaking_.end();) {
        it->elapsed += dt;
        const float t = it->elapsed;
        const bool done = t >= shakeSeconds;
        // A few quick swings that die away: "no". The shaken buttons can be tapped,
        // so where they stand is the same on every build.
        const float dx = done ? 0.0f : 10.0f * engine::DetMath::sin(t * 2.0f * std::numbers::pi_v<float> * 9.0f) * (1.0f - t / shakeSeconds);
        for (std::size_t i = 0; i < it->parts.size(); ++i)
            if (engine::GameObject* part = it->parts[i].get())
                part->requireComponent<engine::RectTransform>().anchoredPosition.x = it->homeX[i] + dx;
        it = done ? shaking_.erase(it) : it + 1;
    }
}

}  // namespace huedrop
