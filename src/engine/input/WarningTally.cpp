/*
 * Counts every call but builds and logs a line only when the count reaches the next threshold.
 */
#include "engine/input/WarningTally.h"

#include "engine/core/Log.h"

namespace engine {

void WarningTally::note(std::string_view detail) {
    ++count_;
    if (count_ != nextLogged_) return;
    std::string line = "input: " + what_ + " ignored (" + std::string(detail) + ")";
    if (count_ > 1) line += "; " + std::to_string(count_) + " so far";
    Log::warning(line);
    // The threshold stays put once another tenfold step would wrap around 64 bits.
    if (nextLogged_ <= UINT64_MAX / 10) nextLogged_ *= 10;
}

}  // namespace engine
