#pragma once

#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>

/// Interpolation helpers with the conventions game code expects: factors are
/// clamped to 0..1 and rounding goes to the even neighbour on an exact half.
namespace engine::Mathf {

inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

inline Color lerp(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// v folded into 0..length and back: rises from 0 to length, falls back to 0.
inline float pingPong(float v, float length) {
    float m = std::fmod(v, 2.0f * length);
    if (m < 0) m += 2.0f * length;
    return m <= length ? m : 2.0f * length - m;
}

/// Nearest integer, an exact half going to the even neighbour.
inline int roundToInt(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace engine::Mathf
