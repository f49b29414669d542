#pragma once

#include "engine/scene/Behaviour.h"
#include "play/ColumnsController.h"
#include "shell/GameManager.h"

namespace huedrop {

/// Keeps the statistics of play as records: a play counts as it starts; its
/// blocks broken and its seconds (game time: a pause does not count) go in when
/// it ends or is left, with the writes the play makes then anyway, so a play's
/// records reach the disk when they did before. They are written without event
/// lines, so a play's log tells only what the play did.
class PlayTally : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<ColumnsController> columns;
    engine::Handle<GameManager> gameManager;

    void start() override;
    void update() override;

private:
    void settle();

    int plays_ = 0, blocks_ = 0, seconds_ = 0;  // counted into the records so far
    double clock_ = 0.0;                         // game time of play in this scene
};

}  // namespace huedrop
