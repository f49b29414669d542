#pragma once

#include <chrono>

namespace engine {

/// SIGINT, SIGTERM, SIGHUP and SIGPIPE, caught for as long as one of these
/// lives, so that a run can stop at the end of its frame with everything
/// written rather than be cut off mid-line. The first such signal is noted; a
/// repeated one (a closed terminal sends two SIGHUPs, an impatient user presses
/// Ctrl-C twice) does not cut the stop's writes short: only a stop that has not
/// ended within the grace after it ends the process, by the first signal, as
/// it would have ended without this. A signal the process was started ignoring
/// (nohup, a background job) stays ignored. One lives at a time (a run holds it).
class StopSignals {
public:
    /// How long a stop may take after a repeated signal before the process is ended:
    /// far more than the records' last write needs, its lock's patience included.
    static constexpr std::chrono::milliseconds defaultGrace{5000};

    explicit StopSignals(std::chrono::milliseconds grace = defaultGrace);
    /// Puts back what was there before; after a caught signal, a default action (which
    /// would end the process by a repeat, with another status) becomes a handler that
    /// lets repeats go (and that the next one made takes for the default).
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// Holds the stop signals back in the calling thread and every thread it starts
    /// from now on, so that one arriving before a StopSignals exists waits for it
    /// rather than end the process half set up. Call first thing in main(); a
    /// StopSignals takes the held ones on its thread as it is made.
    static void holdUntilCaught();
    /// Lets held signals act as they would have (for a path that makes no StopSignals).
    static void releaseHeld();
    /// For as long as one lives, the stop signals act on the calling thread as they would
    /// unhandled, then are held again if they were: for a wait on outside input before the
    /// run has begun (nothing written yet), which Ctrl-C must still be able to end.
    class Unheld {
    public:
        Unheld();
        ~Unheld();
        Unheld(const Unheld&) = delete;
        Unheld& operator=(const Unheld&) = delete;

    private:
        bool wasHeld_ = false;
    };

    /// The number of the first signal caught while one lives, or 0.
    static int caught();
    /// How many stop signals came while one lives.
    static int count();
    /// The exit status shells give a process ended by signal: 128 + its number.
    static int exitStatus(int signal) { return 128 + signal; }
    /// "SIGINT", "SIGTERM", "SIGHUP" or "SIGPIPE".
    static const char* name(int signal);
};

}  // namespace engine
