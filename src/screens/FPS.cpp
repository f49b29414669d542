#include "screens/FPS.h"

#include "engine/core/Mathf.h"
#include "engine/time/Clock.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace huedrop {

void FPS::start() { startRoutine(calculateFPS()); }

engine::Routine FPS::calculateFPS() {
    for (;;) {
        const std::int64_t lastFrameCount = engine::Time::frameCount();
        const double lastTime = engine::Time::realtimeSinceStartup();
        co_await engine::waitSeconds(frequency);
        const double timeSpan = engine::Time::realtimeSinceStartup() - lastTime;
        // Real time only stands still when frames take no time at all; there is no rate to show then.
        if (timeSpan <= 0) continue;
        const double rate = double(engine::Time::frameCount() - lastFrameCount) / timeSpan;
        FramesPerSec = engine::Mathf::roundToInt(std::min(rate, double(std::numeric_limits<int>::max())));
        txtFps->text = std::to_string(FramesPerSec);
    }
}

}  // namespace huedrop
