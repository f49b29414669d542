#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

#include <cstdint>

namespace huedrop {

/// The menu's daily button: the time left until the next day's play, as the
/// calendar says now (shown again once a second).
class DailyCard : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<engine::Text> status;

    void start() override;
    void update() override;

private:
    std::int64_t shown_ = -1;  // the calendar second on show
};

}  // namespace huedrop
