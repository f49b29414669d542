#pragma once

#include <cstdint>

namespace engine {

/// The particles' own xorshift generator, handed out as numbered draws: a burst
/// takes a run of draw numbers when it plays and asks for the generator's state
/// at its first one only when its particles are made. A run without a window
/// never makes them and so never steps the generator, where stepping it through
/// every draw of every burst at once cost more than the rest of a block's spawn.
/// Effects are drawn in an order of their own, so the walk to a state goes back
/// (the step can be undone) as well as on.
class ParticleDraws {
public:
    explicit ParticleDraws(std::uint32_t seed) : state_(seed) {}

    /// Numbers the next `count` draws; returns the first.
    std::uint64_t take(std::uint64_t count) {
        const std::uint64_t first = taken_;
        taken_ += count;
        return first;
    }
    /// The generator's state after `draws` draws from the seed.
    std::uint32_t stateAfter(std::uint64_t draws);

    static std::uint32_t step(std::uint32_t state) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    /// The state that step turns into this one.
    static std::uint32_t unstep(std::uint32_t state);

private:
    std::uint64_t taken_ = 0;
    std::uint32_t state_;  // after at_ draws
    std::uint64_t at_ = 0;
};

}  // namespace engine
