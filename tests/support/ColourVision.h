#pragma once

#include "engine/core/Color.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

/// How far apart two colours look, to full colour vision and to the three
/// dichromacies: the simulations of Machado, Oliveira and Fernandes (2009) at
/// severity 1, applied in linear RGB, and the CIEDE2000 colour difference.
namespace huedrop::test::vision {

enum class Sight { Full, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Sight, 3> deficiencies{Sight::Protanopia, Sight::Deuteranopia, Sight::Tritanopia};
inline constexpr std::array<Sight, 4> everySight{Sight::Full, Sight::Protanopia, Sight::Deuteranopia, Sight::Tritanopia};

inline const char* name(Sight s) {
    switch (s) {
    case Sight::Protanopia: return "protanopia";
    case Sight::Deuteranopia: return "deuteranopia";
    case Sight::Tritanopia: return "tritanopia";
    case Sight::Full: break;
    }
    return "full colour vision";
}

inline float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
inline float toSrgb(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; }

/// Linear RGB of an sRGB colour (alpha ignored).
inline glm::vec3 linear(engine::Color c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b)}; }

/// The linear RGB a viewer with that sight sees for an sRGB colour, clamped to the gamut.
inline glm::vec3 seen(engine::Color c, Sight sight) {
    // Rows of the published matrices (severity 1.0).
    static constexpr float protanopia[3][3] = {
        {0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}};
    static constexpr float deuteranopia[3][3] = {
        {0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}};
    static constexpr float tritanopia[3][3] = {
        {1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}};
    const glm::vec3 l = linear(c);
    if (sight == Sight::Full) return l;
    const float(*m)[3] = sight == Sight::Protanopia ? protanopia : sight == Sight::Deuteranopia ? deuteranopia : tritanopia;
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * l.x + m[i][1] * l.y + m[i][2] * l.z, 0.0f, 1.0f);
    return out;
}

/// The sRGB colour a viewer with that sight sees (to draw a simulated picture).
inline engine::Color seenAsSrgb(engine::Color c, Sight sight) {
    const glm::vec3 l = seen(c, sight);
    return {toSrgb(l.x), toSrgb(l.y), toSrgb(l.z), c.a};
}

/// CIE L*a*b* (D65) of a linear RGB colour.
inline glm::vec3 lab(glm::vec3 l) {
    const float x = (0.4124564f * l.x + 0.3575761f * l.y + 0.1804375f * l.z) / 0.95047f;
    const float y = 0.2126729f * l.x + 0.7151522f * l.y + 0.0721750f * l.z;
    const float z = (0.0193339f * l.x + 0.1191920f * l.y + 0.9503041f * l.z) / 1.08883f;
    auto f = [](float t) { return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f; };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

/// The CIEDE2000 difference of two L*a*b* colours (kL = kC = kH = 1), after Sharma, Wu and Dalal (2005).
inline double ciede2000(glm::dvec3 p, glm::dvec3 q) {
    constexpr double pi = std::numbers::pi;
    auto deg = [&](double r) { return r * 180.0 / pi; };
    auto rad = [&](double d) { return d * pi / 180.0; };
    const double c1 = std::hypot(p.y, p.z), c2 = std::hypot(q.y, q.z);
    const double cBar7 = std::pow((c1 + c2) / 2.0, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(cBar7 / (cBar7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * p.y, a2 = (1.0 + g) * q.y;
    const double c1p = std::hypot(a1, p.z), c2p = std::hypot(a2, q.z);
    auto hue = [&](double b, double a) {
        if (a == 0.0 && b == 0.0) return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = hue(p.z, a1), h2 = hue(q.z, a2);
    const double dL = q.x - p.x, dC = c2p - c1p;
    double dh = 0.0;
    if (c1p * c2p != 0.0) {
        dh = h2 - h1;
        if (dh > 180.0) dh -= 360.0;
        else if (dh < -180.0) dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2.0));
    const double lBar = (p.x + q.x) / 2.0, cBarP = (c1p + c2p) / 2.0;
    double hBar = h1 + h2;
    if (c1p * c2p != 0.0) {
        if (std::abs(h1 - h2) <= 180.0) hBar = (h1 + h2) / 2.0;
        else hBar = h1 + h2 < 360.0 ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(rad(hBar - 30.0)) + 0.24 * std::cos(rad(2.0 * hBar)) +
                     0.32 * std::cos(rad(3.0 * hBar + 6.0)) - 0.20 * std::cos(rad(4.0 * hBar - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hBar - 275.0) / 25.0, 2.0));
    const double cBarP7 = std::pow(cBarP, 7.0);
    const double rC = 2.0 * std::sqrt(cBarP7 / (cBarP7 + std::pow(25.0, 7.0)));
    const double sL = 1.0 + 0.015 * (lBar - 50.0) * (lBar - 50.0) / std::sqrt(20.0 + (lBar - 50.0) * (lBar - 50.0));
    const double sC = 1.0 + 0.045 * cBarP, sH = 1.0 + 0.015 * cBarP * t;
    const double rT = -std::sin(rad(2.0 * dTheta)) * rC;
    return std::sqrt((dL / sL) * (dL / sL) + (dC / sC) * (dC / sC) + (dH / sH) * (dH / sH) + rT * (dC / sC) * (dH / sH));
}

/// How different two sRGB colours look to a viewer with that sight (CIEDE2000).
inline double difference(engine::Color a, engine::Color b, Sight sight) {
    return ciede2000(glm::dvec3(lab(seen(a, sight))), glm::dvec3(lab(seen(b, sight))));
}

/// The contrast ratio of two sRGB colours as a viewer with that sight sees them (1 to 21).
inline double contrast(engine::Color a, engine::Color b, Sight sight) {
    auto luminance = [&](engine::Color c) {
        const glm::vec3 l = seen(c, sight);
        return 0.2126 * l.x + 0.7152 * l.y + 0.0722 * l.z;
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace huedrop::test::vision
