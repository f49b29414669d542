#pragma once

#include "engine/scene/Handle.h"

#include <functional>

namespace engine {

class EventSystem;
class ReplayRecorder;
class Scene;

/// The order of one frame, the same for the window and for headless runs:
/// pointer routing, fixed physics steps, per-frame steps, timed routines,
/// destruction and scene change, records handed to the writer, drawing.
class FrameLoop {
public:
    /// Runs one frame that lasted rawSeconds of real time. Input for the frame
    /// must already be fed (Input::current()).
    void frame(double rawSeconds);
    /// Physics steps run so far (for tests and benchmarks).
    long long physicsSteps() const { return physicsSteps_; }
    /// The next fixed step comes a whole step of game time after this frame, as at start-up;
    /// a play that must be the same however it was reached starts its steps here.
    void restartFixedSteps() { accumulator_ = 0; }
    void reset() {
        accumulator_ = 0;
        physicsSteps_ = 0;
        eventScene_ = nullptr;
        events_ = {};
    }

    /// Called at the end of the frame to draw it (window or screenshot); may be empty.
    std::function<void()> draw;
    /// Given every frame's duration, screen and input before it runs; none records nothing.
    ReplayRecorder* recorder = nullptr;

private:
    void fixedSteps();
    EventSystem* eventSystem(Scene& scene);
    double accumulator_ = 0;
    // The scene's event system, looked up once per scene rather than every frame.
    const Scene* eventScene_ = nullptr;
    Handle<EventSystem> events_;
    long long physicsSteps_ = 0;
};

}  // namespace engine
