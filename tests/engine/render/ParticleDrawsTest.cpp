// The particles' generator reached by draw number: forwards, backwards and
// straight from the seed all meet the same state.
#include "engine/render/ParticleDraws.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

constexpr std::uint32_t seed = 0x9e3779b9u;

std::vector<std::uint32_t> stepped(std::uint32_t from, int count) {
    std::vector<std::uint32_t> states{from};
    for (int i = 0; i < count; ++i) states.push_back(ParticleDraws::step(states.back()));
    return states;
}

TEST(ParticleDrawsTest, UnstepUndoesAStep) {
    for (std::uint32_t x : {1u, 2u, 0x80000000u, 0xffffffffu, seed, 0x12345678u, 0xdeadbeefu})
        EXPECT_EQ(ParticleDraws::unstep(ParticleDraws::step(x)), x) << std::hex << x;
    EXPECT_EQ(ParticleDraws::unstep(0u), 0u);
}

TEST(ParticleDrawsTest, AnyOrderOfAsksGivesTheStatesOfStraightStepping) {
    const std::vector<std::uint32_t> expected = stepped(seed, 400);
    ParticleDraws draws(seed);
    // As a window's effects ask: later bursts first, then earlier ones, then on.
    for (std::uint64_t at : {160u, 0u, 400u, 399u, 40u, 40u, 1u, 250u})
        EXPECT_EQ(draws.stateAfter(at), expected[at]) << at;
}

TEST(ParticleDrawsTest, TakenRunsFollowOneAnother) {
    ParticleDraws draws(seed);
    EXPECT_EQ(draws.take(160), 0u);
    EXPECT_EQ(draws.take(4), 160u);
    EXPECT_EQ(draws.take(0), 164u);
    EXPECT_EQ(draws.take(40), 164u);
    EXPECT_EQ(draws.take(1), 204u);
}

}  // namespace
}  // namespace engine
