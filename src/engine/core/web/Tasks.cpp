#include "engine/core/Tasks.h"

namespace engine {

// The web build has no threads: std::async(launch::async) would never finish there.
bool Tasks::parallel() { return false; }

}  // namespace engine
