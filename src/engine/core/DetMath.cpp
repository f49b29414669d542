#include "engine/core/DetMath.h"

#include <cmath>
#include <limits>

// Each is worked in double from a short series after an exact reduction, then
// rounded once to float: far more digits than a float keeps, so the result is
// all but always the float nearest the exact value. Only the operations IEEE
// defines to the bit are used (the build never fuses a multiply and an add);
// std::nearbyint and std::ldexp round to an integer and scale by a power of two,
// both exact by definition.
namespace engine::DetMath {
namespace {

constexpr double ln2Hi = 6.93147180369123816490e-01;  // the first 32 bits of ln 2: k * ln2Hi is exact
constexpr double ln2Lo = 1.90821492927058770002e-10;
constexpr double pio2Hi = 1.57079632673412561417e+00;  // the first 33 bits of pi/2
constexpr double pio2Lo = 6.07710050650619224932e-11;
constexpr double pi = 3.14159265358979311600e+00;

// sin r and cos r for |r| <= pi/4, by their Taylor series to well past double's precision there.
double sinSeries(double r) {
    const double r2 = r * r;
    double sum = 0;
    double term = 1.0;
    // r - r^3/3! + ... : summed from the smallest term up.
    double terms[10];
    for (int n = 0; n < 10; ++n) {
        terms[n] = term;
        term = -term * r2 / double((2 * n + 2) * (2 * n + 3));
    }
    for (int n = 9; n >= 0; --n) sum += terms[n];
    return sum * r;
}

double cosSeries(double r) {
    const double r2 = r * r;
    double terms[11];
    double term = 1.0;
    for (int n = 0; n < 11; ++n) {
        terms[n] = term;
        term = -term * r2 / double((2 * n + 1) * (2 * n + 2));
    }
    double sum = 0;
    for (int n = 10; n >= 0; --n) sum += terms[n];
    return sum;
}

// sin (quadrant 0) or cos (quadrant 1) of x, reduced by whole quarter turns.
float sinOrCos(float x, int shift) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0) return shift == 0 ? x : 1.0f;  // sin keeps the zero's sign
    const double d = x;
    const double k = std::nearbyint(d / (pi / 2));
    const double r = (d - k * pio2Hi) - k * pio2Lo;
    const long long quadrant = (static_cast<long long>(k) + shift) & 3;
    switch (quadrant) {
        case 0: return float(sinSeries(r));
        case 1: return float(cosSeries(r));
        case 2: return float(-sinSeries(r));
        default: return float(-cosSeries(r));
    }
}

// atan t for |t| <= 1: halved twice (atan t = 2 atan(t / (1 + sqrt(1 + t^2)))) to |t| <= 0.2, then its series.
double atanSeries(double t) {
    for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double t2 = t * t;
    double terms[13];
    double power = t;
    for (int n = 0; n < 13; ++n) {
        terms[n] = (n % 2 == 0 ? power : -power) / double(2 * n + 1);
        power *= t2;
    }
    double sum = 0;
    for (int n = 12; n >= 0; --n) sum += terms[n];
    return 4.0 * sum;
}

}  // namespace

float exp(float x) {
    if (std::isnan(x)) return x;
    if (x > 89.0f) return std::numeric_limits<float>::infinity();
    if (x < -104.0f) return 0.0f;
    const double d = x;
    const double k = std::nearbyint(d / (ln2Hi + ln2Lo));
    const double r = (d - k * ln2Hi) - k * ln2Lo;  // |r| <= 0.35
    double terms[16];
    double term = 1.0;
    for (int n = 0; n < 16; ++n) {
        terms[n] = term;
        term = term * r / double(n + 1);
    }
    double sum = 0;
    for (int n = 15; n >= 0; --n) sum += terms[n];
    return float(std::ldexp(sum, static_cast<int>(k)));
}

float sin(float x) { return sinOrCos(x, 0); }

float cos(float x) { return sinOrCos(x, 1); }

float atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
    const double dy = y, dx = x;
    if (dy == 0) {
        // On the axis: 0 or pi, with y's sign.
        const double a = std::signbit(dx) ? pi : 0.0;
        return float(std::signbit(dy) ? -a : a);
    }
    if (dx == 0 || (std::isinf(dy) && !std::isinf(dx))) return float(dy > 0 ? pi / 2 : -pi / 2);
    if (std::isinf(dx)) {
        if (std::isinf(dy)) {
            const double a = dx > 0 ? pi / 4 : 3 * pi / 4;
            return float(dy > 0 ? a : -a);
        }
        const double a = dx > 0 ? 0.0 : pi;
        return float(dy > 0 ? a : -a);
    }
    const double ay = std::fabs(dy), ax = std::fabs(dx);
    // The angle in the first octant, then turned to the point's.
    double a = ay <= ax ? atanSeries(ay / ax) : pi / 2 - atanSeries(ax / ay);
    if (dx < 0) a = pi - a;
    return float(dy < 0 ? -a : a);
}

}  // namespace engine::DetMath
