#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The one global random generator. Seeded from the clock unless a seed is
/// given, so that a run with a seed is exactly repeatable.
class Random {
public:
    static void seed(std::uint64_t seed);
    static void seedFromClock();
    static std::uint64_t currentSeed();

    /// An integer from min up to but excluding maxExclusive. When maxExclusive
    /// is below min the range is read the other way round: the result lies in
    /// (maxExclusive, min], i.e. min can occur and maxExclusive cannot; either
    /// way there are |maxExclusive - min| equally likely values. Equal bounds give min.
    static int range(int min, int maxExclusive);
    /// A float from min to max, both included.
    static float range(float min, float max);

private:
    static std::mt19937_64& engine();
};

}  // namespace engine
