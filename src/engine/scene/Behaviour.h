#pragma once

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace engine {

class Scene;

/// A component with game logic. The engine calls its hooks in creation order:
/// start() once before its first update, update() every frame, fixedUpdate()
/// every physics step and onCollisionEnter() on each new contact. A hook that
/// throws is reported once (behaviour, step, cause) and not called again for
/// this behaviour; its other hooks and every other behaviour go on.
class Behaviour : public Component {
public:
    /// The hooks the engine calls, each stopped on its own when it throws.
    enum class Step { SetUp, PerFrame, Physics, Contact, Routine };
    /// How an error line names a step.
    static const char* stepName(Step step);

    bool enabled = true;

    /// Set-up step, once, before the first frame in which the object is active.
    virtual void start() {}
    /// Per-frame step. This one does nothing, and a behaviour that keeps it is
    /// not called for it again (an override has no reason to call it).
    virtual void update() { updates_ = false; }
    /// Physics step, every 0.02 s of game time, before the world steps. This one
    /// does nothing, and a behaviour that keeps it is not called for it again.
    virtual void fixedUpdate() { fixedUpdates_ = false; }
    /// First contact of this object's body with another body.
    virtual void onCollisionEnter(GameObject& /*other*/) {}

    /// Runs the routine up to its first wait now and keeps it until it ends or this behaviour goes.
    void startRoutine(Routine routine);
    /// Ends every routine of this behaviour, the calling one included; routines
    /// started after the call (the usual restart) run on.
    void stopAllRoutines();
    std::size_t runningRoutines() const;
    /// From now on this behaviour's physics step would do nothing: the engine calls it no more.
    void endFixedUpdates() { fixedUpdates_ = false; }
    /// Until resumeUpdates(), this behaviour's per-frame step would do nothing: the engine skips it.
    void pauseUpdates() { updates_ = false; }
    /// Has the engine call the per-frame step again, unless that step threw.
    void resumeUpdates();
    /// Whether a step threw and so is called no more.
    bool stopped(Step step) const { return (stoppedSteps_ & bit(step)) != 0; }

    bool started() const { return started_; }
    /// The behaviour's class name, for error lines.
    std::string typeName() const;

    /// Runs one step of this behaviour; an exception ends it with one error line
    /// and the step is called no more. Returns false when the step threw.
    template <class Body>
    bool guarded(Step step, Body&& body) {
        // A template rather than std::function: the frame loop guards every step of every behaviour.
        try {
            body();
            return true;
        } catch (const std::exception& e) {
            stop(step, e);
        }
        return false;
    }

private:
    friend class Scene;
    static constexpr unsigned bit(Step step) { return 1u << unsigned(step); }
    void stop(Step step, const std::exception& e);
    void resumeRoutines(double gameTime, std::int64_t frame);
    bool started_ = false;
    // Whether update() and fixedUpdate() still have anything to do: scenes walk
    // every behaviour every frame and every physics step.
    bool updates_ = true;
    bool fixedUpdates_ = true;
    unsigned stoppedSteps_ = 0;  // bits of Step: the steps that threw
    std::vector<Routine> routines_;
    // No routine of this behaviour is ready before this game time: most wait
    // for a second or more, and every frame would look at each of them.
    double routinesWakeAt_ = 0;
    std::uint64_t stops_ = 0;  // stopAllRoutines calls so far
    // The scene's place for this behaviour: its rank among the scene's
    // behaviours, and which of the scene's walks still list it.
    Scene* scene_ = nullptr;
    std::uint64_t rank_ = 0;
    bool inUpdateWalk_ = false;
    bool inFixedWalk_ = false;
    bool inRoutineWalk_ = false;
};

}  // namespace engine
