#include "engine/core/Random.h"

#include <chrono>

namespace engine {
namespace {
std::uint64_t seedValue = 0;
}

std::mt19937_64& Random::engine() {
    static std::mt19937_64 generator = [] {
        seedValue = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return std::mt19937_64(seedValue);
    }();
    return generator;
}

void Random::seed(std::uint64_t s) {
    // The generator first: made on its first use, it would note its own seed over this one.
    std::mt19937_64& generator = engine();
    seedValue = s;
    generator.seed(s);
}

void Random::seedFromClock() {
    seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

std::uint64_t Random::currentSeed() {
    engine();
    return seedValue;
}

int Random::range(int min, int maxExclusive) {
    if (min == maxExclusive) return min;
    if (maxExclusive > min) {
        std::uniform_int_distribution<long long> d(min, static_cast<long long>(maxExclusive) - 1);
        return static_cast<int>(d(engine()));
    }
    std::uniform_int_distribution<long long> d(static_cast<long long>(maxExclusive) + 1, min);
    return static_cast<int>(d(engine()));
}

float Random::range(float min, float max) {
    if (!(max > min)) return min;
    std::uniform_real_distribution<double> d(min, std::nextafter(static_cast<double>(max), 1e300));
    return static_cast<float>(d(engine()));
}

}  // namespace engine
