#include "engine/core/HeapPolicy.h"

namespace engine {

// The page's memory only grows; there is nothing to hand back.
void HeapPolicy::returnFreedMemory() {}

}  // namespace engine
