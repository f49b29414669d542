#include "engine/render/ParticleDraws.h"

namespace engine {

namespace {
// y = x ^ (x << s) undone: x is y ^ (y << s) ^ (y << 2s) ^ ... while the shift stays inside the word.
std::uint32_t undoShiftLeft(std::uint32_t y, int s) {
    std::uint32_t x = y;
    for (int k = s; k < 32; k += s) x ^= y << k;
    return x;
}
}  // namespace

std::uint32_t ParticleDraws::unstep(std::uint32_t state) {
    state = undoShiftLeft(state, 5);
    state ^= state >> 17;  // twice 17 is past the word: one term undoes it
    return undoShiftLeft(state, 13);
}

std::uint32_t ParticleDraws::stateAfter(std::uint64_t draws) {
    for (; at_ < draws; ++at_) state_ = step(state_);
    for (; at_ > draws; --at_) state_ = unstep(state_);
    return state_;
}

}  // namespace engine
