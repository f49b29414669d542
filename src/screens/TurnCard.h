#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "screens/UIController.h"

namespace huedrop {

/// A card over the whole screen asking for the phone to be turned upright,
/// shown while a hand-held screen is wide and too short for the game's upright
/// pages (their controls would come out under a thumb's width and the field's
/// blocks a few points tall). It takes every press meant for what lies under
/// it, and in play it pauses: the player comes back to the pause overlay.
class TurnCard : public engine::Behaviour {
public:
    /// A screen shorter than this many platform points, held wide, gets the card.
    static constexpr float shortestWideHeight = 500.0f;

    engine::Handle<engine::GameObject> card;  // scene setting
    engine::Handle<UIController> pause;       // scene setting, in play only

    /// Whether the screen asks for the card now.
    static bool wanted();

    void start() override;
    /// Shows or hides the card as the screen's shape asks, each change in the event log.
    void update() override;
};

}  // namespace huedrop
