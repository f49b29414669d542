/*
 * Records each trigger, then runs its binding if one is callable.
 */
#include "engine/scene/Animator.h"

namespace engine {

void Animator::setTrigger(const std::string& name) {
    fired_.push_back(name);
    if (auto it = bindings_.find(name); it != bindings_.end() && it->second) it->second();
}

}  // namespace engine
