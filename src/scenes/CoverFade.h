#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/ui/CanvasGroup.h"

namespace huedrop {

/// The cross-fade cover's animation: when a scene opens the cover fades out,
/// from its first frame on screen, which shows the cover whole (that frame's
/// time is the scene's making, not time it was seen); the "Start" trigger fades
/// it back in over the scene change's wait.
class CoverFade : public engine::Behaviour {
public:
    engine::Handle<engine::CanvasGroup> group;  // the cover's opacity
    float openSeconds = 0.4f;   // fade-out when the scene opens
    float closeSeconds = 1.0f;  // fade-in after "Start"; the scene change's transitionTime

    void start() override;
    void update() override;
    /// Begins the fade-in that hides the scene before it is replaced.
    void close();
    bool closing() const { return closing_; }

private:
    bool closing_ = false;
    bool shown_ = false;  // the scene's first frame has shown the cover whole
};

}  // namespace huedrop
