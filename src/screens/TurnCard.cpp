/*
 * Compares the screen with the card on each update and acts on the difference.
 */
#include "screens/TurnCard.h"

#include "engine/core/EventLog.h"
#include "engine/core/Screen.h"

namespace huedrop {

bool TurnCard::wanted() {
    using engine::Screen;
    return Screen::handheld() && Screen::wide() && float(Screen::height()) / Screen::pixelRatio() < shortestWideHeight;
}

void TurnCard::start() {
    if (card) card->setActive(false);
}

void TurnCard::update() {
    if (!card) return;
    const bool show = wanted();
    // pauseGame resumes a paused game, so it is called only while unpaused; checked each update,
    // not just when the card appears.
    if (show && pause && !pause->paused) pause->pauseGame();
    if (show == card->activeSelf()) return;
    card->setActive(show);
    engine::EventLog::emit("turnCard", {{"shown", show}});
}

}  // namespace huedrop
