#pragma once

namespace engine {

/// How the process's allocator keeps and gives back memory.
class HeapPolicy {
public:
    /// Freed memory goes back to the system rather than staying with the process.
    /// Left to itself, glibc raises its threshold for handing large blocks straight
    /// back to the largest block freed so far: the pictures painted at start-up then
    /// leave their scratch memory resident for the whole run (about 5 MB in the menu).
    /// Call first thing in main(), before any thread starts.
    static void returnFreedMemory();
};

}  // namespace engine
