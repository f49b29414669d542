#pragma once

namespace engine {

/// The time a WindowPacer reads and the way it waits. The real one is SDL's
/// clock and SDL_Delay; a test hands in its own so its checks hold on a busy machine.
class PacerClock {
public:
    virtual ~PacerClock() = default;
    /// Seconds from any fixed start.
    virtual double now() = 0;
    /// Waits about this long without using the processor.
    virtual void sleep(double seconds) = 0;

    /// SDL's performance counter and SDL_Delay (whole milliseconds, rounded down).
    static PacerClock& real();
};

}  // namespace engine
