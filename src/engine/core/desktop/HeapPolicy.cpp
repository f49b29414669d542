#include "engine/core/HeapPolicy.h"

#include <cstdlib>  // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void HeapPolicy::returnFreedMemory() {
#if defined(__GLIBC__)
    // One arena: the threads allocate little once started, and share its free memory.
    mallopt(M_ARENA_MAX, 1);
    // A fixed threshold also keeps the trim threshold at its small default, so
    // freed memory at the top of the heap goes back too.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace engine
