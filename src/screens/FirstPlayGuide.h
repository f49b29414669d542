#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

namespace huedrop {

/// The first-play guide over the play field: a few steps, one at a time, while
/// play waits behind them (time scale 0). A tap, a click or a key moves on; after
/// the last step, or at the back key, play begins and the guide is remembered as
/// seen. It shows only when FirstPlay says this opening is its moment.
class FirstPlayGuide : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<engine::GameObject> overlay;               // the whole guide; hidden unless shown
    std::vector<engine::Handle<engine::GameObject>> steps;    // one shown at a time
    std::vector<engine::Handle<engine::Image>> dots;          // one per step, lit on the current one
    engine::Handle<engine::Text> nextLabel;                   // "NEXT", and "PLAY" on the last step
    engine::Handle<engine::AudioSource> clickAudio;

    /// Shows the guide when FirstPlay hands it to this play, else keeps it hidden.
    void start() override;
    /// A key other than the back key moves on (the back key comes through handleBack).
    void update() override;

    bool showing() const { return showing_; }
    int step() const { return step_; }
    /// Stops play and shows the first step.
    void show();
    /// The next step, or play after the last one.
    void advance();
    /// Hides the guide, remembers it as seen and lets play begin.
    void dismiss();
    /// The back key: dismisses the guide when it shows; false when it does not.
    bool handleBack();

private:
    void showStep();

    bool showing_ = false;
    int step_ = 0;
};

}  // namespace huedrop
