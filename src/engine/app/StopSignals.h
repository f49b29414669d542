#pragma once

namespace engine {

/// SIGINT, SIGTERM and SIGHUP, caught for as long as one of these lives, so
/// that a run can stop at the end of its frame with everything written rather
/// than be cut off mid-line. The first such signal is only noted; a second one
/// ends the process at once, as it would have without this. A signal the
/// process was started ignoring (nohup, a background job) stays ignored.
/// One lives at a time (a run holds it).
class StopSignals {
public:
    StopSignals();
    /// Puts back what was there before.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// The number of the first signal caught while one lives, or 0.
    static int caught();
    /// The exit status shells give a process ended by signal: 128 + its number.
    static int exitStatus(int signal) { return 128 + signal; }
    /// "SIGINT", "SIGTERM" or "SIGHUP".
    static const char* name(int signal);
};

}  // namespace engine
