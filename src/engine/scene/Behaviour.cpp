#include "engine/scene/Behaviour.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Parse.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <typeinfo>

namespace engine {

std::string Behaviour::typeName() const { return demangle(typeid(*this).name()); }

const char* Behaviour::stepName(Step step) {
    switch (step) {
    case Step::SetUp: return "set-up";
    case Step::PerFrame: return "per-frame step";
    case Step::Physics: return "physics step";
    case Step::Contact: return "contact";
    case Step::Routine: return "routine";
    }
    return "step";
}

void Behaviour::stop(Step step, const std::exception& e) {
    // A step that threw would most likely throw again on the next frame: one
    // line says what went wrong, and the rest of the game goes on without it.
    stoppedSteps_ |= bit(step);
    if (step == Step::PerFrame) updates_ = false;
    if (step == Step::Physics) fixedUpdates_ = false;
    std::string message = typeName() + " on \"" + gameObject().name() + "\", " + stepName(step) + ": " + e.what();
    Log::error(message);
    EventLog::emit("error", {{"message", message}});
}

void Behaviour::startRoutine(Routine routine) {
    if (!routine.valid()) return;
    guarded(Step::Routine, [&] { routine.resume(); });
    if (routine.done()) return;
    routines_.push_back(std::move(routine));
    routinesWakeAt_ = std::min(routinesWakeAt_, routines_.back().wakesAt());
    if (!inRoutineWalk_ && scene_) scene_->rejoin(scene_->routineWalk_, *this);
}

void Behaviour::resumeUpdates() {
    if (stopped(Step::PerFrame)) return;
    updates_ = true;
    if (!inUpdateWalk_ && scene_) scene_->rejoin(scene_->updateWalk_, *this);
}

void Behaviour::stopAllRoutines() {
    routines_.clear();
    ++stops_;
}

std::size_t Behaviour::runningRoutines() const {
    std::size_t n = 0;
    for (auto& r : routines_) n += r.done() ? 0 : 1;
    return n;
}

void Behaviour::resumeRoutines(double gameTime, std::int64_t frame) {
    // Routines started while this runs are appended; each is looked at once per pass.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i].ready(gameTime, frame)) continue;
        // Resume through a local so that a routine that starts another (which may
        // reallocate the list) still resumes safely.
        Routine current = std::move(routines_[i]);
        const std::uint64_t stopsBefore = stops_;
        guarded(Step::Routine, [&] { current.resume(); });
        // A stop from inside the routine ends it too: it is dropped here, and
        // what the list holds now was all started after the stop, in this
        // pass, so its slot may hold a replacement that must stay.
        if (stops_ != stopsBefore) break;
        routines_[i] = std::move(current);
    }
    std::erase_if(routines_, [](const Routine& r) { return r.done(); });
    routinesWakeAt_ = std::numeric_limits<double>::infinity();
    for (const Routine& r : routines_) routinesWakeAt_ = std::min(routinesWakeAt_, r.wakesAt());
}

}  // namespace engine
