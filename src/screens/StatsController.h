#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/time/CivilDate.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace huedrop {

/// The statistics panel over the menu: the tallies of play, the daily streaks,
/// the stars of each world and the days of the daily history. Read from the
/// records each time it opens.
class StatsController : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<engine::GameObject> panel;      // hidden while closed
    engine::Handle<engine::Text> plays, blocks, timePlayed, streak, bestStreak;
    std::vector<engine::Handle<engine::Text>> worlds;   // one per world: "World N  S / 30"
    std::vector<engine::Handle<engine::Text>> history;  // newest first; blank past the days played
    engine::Handle<engine::AudioSource> clickAudio;

    void start() override;
    bool isOpen() const;
    void open();
    void close();
    /// The back key: closes the panel; false when it was not open.
    bool handleBack();
    /// Shows the records as they are now, the streak as of today.
    void refresh(const engine::CivilDate& today);

    /// "0 min", "59 min", "1 h 00 min" from whole seconds.
    static std::string durationText(int seconds);

private:
    void click();
};

}  // namespace huedrop
