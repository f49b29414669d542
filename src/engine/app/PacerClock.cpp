/*
 * Turns SDL's performance counter into seconds and waits through SDL_Delay.
 */
#include "engine/app/PacerClock.h"

#include <SDL.h>

namespace engine {

namespace {
class SdlClock final : public PacerClock {
public:
    double now() override { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }
    void sleep(double seconds) override {
        // The cast truncates: 0.0169 s asks for 16 ms, 0.0009 s for 0.
        if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
    }
};
}  // namespace

PacerClock& PacerClock::real() {
    static SdlClock clock;
    return clock;
}

}  // namespace engine
