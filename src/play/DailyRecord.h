#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/time/CivilDate.h"
#include "play/ColumnsController.h"

#include <optional>
#include <string>

namespace huedrop {

/// The records of a daily play: the day is marked as played when the play
/// starts (so the streak counts it, whatever the score), the day's best rises
/// with the score, and the longest streak of days is kept. Idle in other plays.
class DailyRecord : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<ColumnsController> columns;

    void start() override;
    void update() override;

private:
    std::optional<engine::CivilDate> day_;
    std::string key_;
    int best_ = 0;
};

}  // namespace huedrop
