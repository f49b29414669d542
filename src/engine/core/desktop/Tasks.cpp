/*
 * Makes Tasks::start launch its work with std::launch::async in this build.
 */
#include "engine/core/Tasks.h"

namespace engine {

bool Tasks::parallel() { return true; }

}  // namespace engine
