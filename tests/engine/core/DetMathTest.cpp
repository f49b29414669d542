// The play's own exp, sin, cos and atan2: the same bits wherever they run (this
// file is built for the desktop and for the browser's suites alike), and as
// close to the true value as the C library's.
#include "engine/core/DetMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// Copies the float's representation out, so a test can compare it exactly. Unlike ==, this tells
// the two zeros apart (-0.0f gives 0x80000000, 0.0f gives 0).
std::uint32_t bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// How many floats apart a and b are (both finite, or equal).
std::int64_t ulpsApart(float a, float b) {
    // Catches equal infinities and the two zeros before any integer arithmetic.
    if (a == b) return 0;
    std::int32_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    // Negative floats read as integers run backwards, so they are mirrored to put all floats on
    // one rising scale. -0.0f reads as the smallest int32 and becomes 0; the negative float
    // nearest zero, 0x80000001, becomes -1, one step below. The subtraction cannot overflow, since
    // x is negative here.
    if (x < 0) x = std::numeric_limits<std::int32_t>::min() - x;
    if (y < 0) y = std::numeric_limits<std::int32_t>::min() - y;
    // Widened first: two large floats of opposite sign are further apart than 32 bits can hold.
    return std::llabs(std::int64_t(x) - std::int64_t(y));
}

// Compares whole bit patterns, since EXPECT_FLOAT_EQ would let a difference of a few ulps pass.
// Inputs in hex notation are exact, so no decimal rounding comes into the expected values. The
// table takes in both zeros, tiny inputs, an exp that overflows to infinity (100) and one that
// ends in the denormals (-100).
TEST(DetMath, GivesTheSameBitsOnEveryBuild) {
    const struct {
        float x;
        std::uint32_t exp, sin, cos;
    } cases[] = {
        {0.0f, 0x3f800000, 0x00000000, 0x3f800000},
        {-0.0f, 0x3f800000, 0x80000000, 0x3f800000},
        {0x1.5798eep-27f, 0x3f800000, 0x322bcc77, 0x3f800000},
        {0.5f, 0x3fd3094c, 0x3ef57744, 0x3f60a940},
        {1.0f, 0x402df854, 0x3f576aa4, 0x3f0a5140},
        {-1.0f, 0x3ebc5ab2, 0xbf576aa4, 0x3f0a5140},
        {2.5f, 0x4142eb7f, 0x3f193578, 0xbf4d17bf},
        {0x1.921fb6p+1f, 0x41b92025, 0xb3bbbd2e, 0xbf800000},  // pi as a float
        {-7.25f, 0x3a3a2aff, 0xbf52b56e, 0x3f11637b},
        {10.0f, 0x46ac14ee, 0xbf0b44f8, 0xbf56cd64},
        {100.0f, 0x7f800000, 0xbf01a12e, 0x3f5cc0ee},
        {0x1.81cd6cp+13f, 0x7f800000, 0xbf344b08, 0x3f35be20},
        {0x1.921fb6p-1f, 0x400c5eb3, 0x3f3504f3, 0x3f3504f3},
        {0x1.921fb6p+0f, 0x4099ef6f, 0x3f800000, 0xb33bbd2e},
        {-0x1.99999cp-3f, 0x3f519856, 0xbe4b6ffa, 0x3f7ae5a5},  // a snap's step of 12/s over 1/60 s
        {88.5f, 0x7f4cdcc4, 0x3f029bd0, 0x3f5c2d01},
        {-87.0f, 0x00b33687, 0x3f5262a7, 0x3f11db28},
        {-100.0f, 0x0000001b, 0x3f01a12e, 0x3f5cc0ee},
        {0x1.4484cp-100f, 0x3f800000, 0x0da24260, 0x3f800000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(bits(DetMath::exp(c.x)), c.exp);
        EXPECT_EQ(bits(DetMath::sin(c.x)), c.sin);
        EXPECT_EQ(bits(DetMath::cos(c.x)), c.cos);
    }
    // The fields stand in atan2's own argument order, y before x. The sign of a zero y picks the
    // side of the cut: (0, -1) gives pi, (-0, -1) gives -pi.
    const struct {
        float y, x;
        std::uint32_t angle;
    } angles[] = {
        {0.0f, 1.0f, 0x00000000},  {0.0f, -1.0f, 0x40490fdb},   {-0.0f, -1.0f, 0xc0490fdb}, {1.0f, 0.0f, 0x3fc90fdb},
        {-1.0f, 0.0f, 0xbfc90fdb}, {1.0f, 1.0f, 0x3f490fdb},    {-2.0f, -3.0f, 0xc0236e05}, {0.5f, -4.0f, 0x40411a6c},
        {3.0f, 0.25f, 0x3fbe6b7b}, {1e-20f, 1.0f, 0x1e3ce508}, {-1e10f, 2.0f, 0xbfc90fdb}, {7.0f, -7.0f, 0x4016cbe4},
    };
    for (const auto& a : angles) {
        SCOPED_TRACE(::testing::Message() << a.y << ", " << a.x);
        EXPECT_EQ(bits(DetMath::atan2(a.y, a.x)), a.angle);
    }
}

TEST(DetMath, IsAsCloseAsTheCLibrarysOwnAndHandlesTheEdges) {
    std::int64_t worst[4] = {0, 0, 0, 0};
    for (int i = -20000; i <= 20000; ++i) {
        // exp is swept over about -87.4 to 87.4, where a float result neither overflows nor
        // reaches zero. The angle goes to 34600, over five thousand turns, so reducing large
        // angles is tested too.
        const float e = float(i) * 0.00437f, t = float(i) * 1.73f;
        // The different rates of y and x carry the point through all four quadrants.
        const float y = 3.0f * std::sin(float(i) * 0.1f), x = 2.0f * std::cos(float(i) * 0.13f);
        // Only the worst distance is kept for each function, in the order exp, sin, cos, atan2, so
        // a failure prints one number and not thousands.
        worst[0] = std::max(worst[0], ulpsApart(DetMath::exp(e), std::exp(e)));
        worst[1] = std::max(worst[1], ulpsApart(DetMath::sin(t), std::sin(t)));
        worst[2] = std::max(worst[2], ulpsApart(DetMath::cos(t), std::cos(t)));
        worst[3] = std::max(worst[3], ulpsApart(DetMath::atan2(y, x), std::atan2(y, x)));
    }
    // Either may be an ulp from the true value: two apart at most.
    for (std::int64_t w : worst) EXPECT_LE(w, 2);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(DetMath::exp(-inf), 0.0f);
    EXPECT_EQ(DetMath::exp(inf), inf);
    // A NaN is unequal even to itself, so these cases need isnan and not EXPECT_EQ.
    EXPECT_TRUE(std::isnan(DetMath::exp(nan)));
    EXPECT_TRUE(std::isnan(DetMath::sin(inf)));
    EXPECT_TRUE(std::isnan(DetMath::cos(-inf)));
    EXPECT_TRUE(std::isnan(DetMath::atan2(nan, 1.0f)));
    EXPECT_EQ(DetMath::atan2(inf, -inf), std::atan2(inf, -inf));
    EXPECT_EQ(DetMath::atan2(-3.0f, inf), std::atan2(-3.0f, inf));
    // Compared as bits because 0.0f == -0.0f would hide a lost sign.
    EXPECT_EQ(bits(DetMath::atan2(-0.0f, 2.0f)), bits(-0.0f));
}

}  // namespace
}  // namespace engine
