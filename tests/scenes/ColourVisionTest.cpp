// The yardstick of the block colours: the colour difference and the colour-vision
// simulations the colour tests measure with, checked against published figures.
#include "support/ColourVision.h"

#include <gtest/gtest.h>

namespace huedrop::test {
namespace {

using namespace vision;

TEST(ColourVision, Ciede2000MatchesThePublishedTestPairs) {
    // From the test data of Sharma, Wu and Dalal (2005): the hue, chroma and
    // lightness terms, the hue turn near 0 and 180 degrees and the blue rotation.
    struct Pair {
        glm::dvec3 p, q;
        double expected;
    };
    const Pair pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
        {{50, -0.001, 2.49}, {50, 0.0009, -2.49}, 4.8045},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
        {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
        {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
        {{50, 2.5, 0}, {50, 3.1736, 0.5854}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Pair& pair : pairs) {
        EXPECT_NEAR(ciede2000(pair.p, pair.q), pair.expected, 1e-4) << pair.p.x << " " << pair.p.y << " " << pair.p.z;
        EXPECT_NEAR(ciede2000(pair.q, pair.p), pair.expected, 1e-4) << "either way round";
    }
}

TEST(ColourVision, LabOfTheSrgbPrimariesIsTheStandardOne) {
    const glm::vec3 white = lab(linear(engine::Color{1, 1, 1, 1}));
    EXPECT_NEAR(white.x, 100.0f, 0.01f);
    EXPECT_NEAR(white.y, 0.0f, 0.01f);
    EXPECT_NEAR(white.z, 0.0f, 0.01f);
    const glm::vec3 red = lab(linear(engine::Color{1, 0, 0, 1}));
    EXPECT_NEAR(red.x, 53.24f, 0.05f);
    EXPECT_NEAR(red.y, 80.09f, 0.1f);
    EXPECT_NEAR(red.z, 67.20f, 0.1f);
}

TEST(ColourVision, EverySimulationKeepsGreysAndLosesItsOwnAxis) {
    for (Sight sight : deficiencies) {
        for (float v : {0.0f, 0.2f, 0.5f, 1.0f}) {
            const glm::vec3 grey = seen(engine::Color{v, v, v, 1}, sight);
            const float l = toLinear(v);
            EXPECT_NEAR(grey.x, l, 2e-3f) << name(sight);
            EXPECT_NEAR(grey.y, l, 2e-3f) << name(sight);
            EXPECT_NEAR(grey.z, l, 2e-3f) << name(sight);
        }
    }
    // A red and a green of like lightness, far apart to full sight, nearly meet
    // for the red-green deficiencies and stay apart for tritanopia.
    const engine::Color red = engine::Color::rgb255(200, 80, 60), green = engine::Color::rgb255(110, 130, 60);
    EXPECT_GT(difference(red, green, Sight::Full), 30.0);
    EXPECT_LT(difference(red, green, Sight::Protanopia), 12.0);
    EXPECT_LT(difference(red, green, Sight::Deuteranopia), 12.0);
    EXPECT_GT(difference(red, green, Sight::Tritanopia), 20.0);
}

TEST(ColourVision, ContrastIsTheLuminanceRatio) {
    EXPECT_NEAR(contrast(engine::Color{0, 0, 0, 1}, engine::Color{1, 1, 1, 1}, Sight::Full), 21.0, 1e-6);
    EXPECT_NEAR(contrast(engine::Color{1, 1, 1, 1}, engine::Color{1, 1, 1, 1}, Sight::Protanopia), 1.0, 1e-6);
}

}  // namespace
}  // namespace huedrop::test
