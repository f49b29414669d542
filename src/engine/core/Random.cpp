#include "engine/core/Random.h"

#include <chrono>
#include <cmath>
#include <cstdint>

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
    // Forces the lazy initializer to run before seedValue is read.
    engine();
    return seedValue;
}

namespace {

// The standard library's distributions are its own: libstdc++ and libc++ turn
// one draw into different numbers, so a play made in the browser (libc++) would
// fall differently on the desktop. These are libstdc++'s own steps, written out,
// so that every build draws alike and the desktop's draws stay as they were.

__extension__ using Wide = unsigned __int128;

// Lemire's nearly divisionless reduction of a 64-bit draw to [0, range).
std::uint64_t below(std::mt19937_64& g, std::uint64_t range) {
    Wide product = static_cast<Wide>(g()) * range;
    auto low = static_cast<std::uint64_t>(product);
    if (low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            product = static_cast<Wide>(g()) * range;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

// A whole number from lo to hi, both included.
long long between(std::mt19937_64& g, long long lo, long long hi) {
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    return static_cast<long long>(static_cast<std::uint64_t>(lo) + below(g, span + 1));
}

// A double in [0, 1) from one draw.
double canonical(std::mt19937_64& g) {
    const double r = static_cast<double>(g()) / 18446744073709551616.0;
    return r >= 1.0 ? std::nextafter(1.0, 0.0) : r;
}

}  // namespace

int Random::range(int min, int maxExclusive) {
    if (min == maxExclusive) return min;
    if (maxExclusive > min) return static_cast<int>(between(engine(), min, static_cast<long long>(maxExclusive) - 1));
    return static_cast<int>(between(engine(), static_cast<long long>(maxExclusive) + 1, min));
}

float Random::range(float min, float max) {
    if (!(max > min)) return min;
    const double a = min, b = std::nextafter(static_cast<double>(max), 1e300);
    const double scaled = canonical(engine()) * (b - a);  // apart from the sum: never fused into one rounding
    return static_cast<float>(scaled + a);
}

}  // namespace engine
