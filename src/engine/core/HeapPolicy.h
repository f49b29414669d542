#pragma once

namespace engine {

/// How the process's allocator keeps and gives back memory.
class HeapPolicy {
public:
    /// Freed memory goes back to the system rather than staying with the process.
    /// Left to itself, glibc gives each thread that allocates an arena of its own
    /// (the start-up painting threads are some thirty) and raises its threshold
    /// for handing large blocks straight back to the largest block freed so far:
    /// the pictures painted at start-up then leave their scratch memory resident
    /// in those arenas for the whole run, 5 to 10 MB that vary from run to run.
    /// Call first thing in main(), before any thread starts.
    static void returnFreedMemory();
};

}  // namespace engine
