#pragma once

#include "engine/scene/Behaviour.h"
#include "play/ColumnsController.h"

namespace huedrop {

/// Keeps the statistics of play as records: plays started, blocks broken and
/// seconds played (game time: a pause does not count). They are written
/// without event lines, so a play's log tells only what the play did.
class PlayTally : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<ColumnsController> columns;

    void start() override;
    void update() override;

private:
    int plays_ = 0, blocks_ = 0, seconds_ = 0;  // counted into the records so far
    double clock_ = 0.0;                         // game time of play in this scene
};

}  // namespace huedrop
