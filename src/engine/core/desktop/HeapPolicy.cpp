#include "engine/core/HeapPolicy.h"

#include <cstdlib>  // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void HeapPolicy::returnFreedMemory() {
#if defined(__GLIBC__)
    // Large blocks straight from and back to the system. A fixed threshold also
    // keeps the trim threshold at its small default, so freed memory at the top
    // of the heap goes back too. (The arenas are left as they are: capped at one,
    // the painting workers and the main thread waited on its lock at start-up,
    // about 8 ms of it, for no memory saved.)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace engine
