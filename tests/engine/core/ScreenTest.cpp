/*
 * Checks how the screen's size and pixel ratio treat values out of range: what is kept, what is
 * cut and what is logged. Screen's state is static and outlasts a test, so each test puts the
 * defaults back through a guard object.
 */
#include "engine/core/Screen.h"
#include "support/engine/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Works from its destructor, so the defaults return however the test is left.
struct Restore {
    ~Restore() {
        Screen::setSize(540, 960);
        Screen::setPixelRatio(1.0f);
    }
};

TEST(Screen, ASideBelowOneIsIgnoredAndOnePastTheLargestIsCutEachWithAWarning) {
    Restore restore;
    struct Case {
        int width, height;
        int expectWidth, expectHeight;
        const char* warning;  // nullptr: none
    } cases[] = {
        {1, 1, 1, 1, nullptr},
        {10000, 10000, 10000, 10000, nullptr},
        {0, 0, 540, 960, "0x0 ignored"},
        {-5, 100, 540, 960, "-5x100 ignored"},
        {100, std::numeric_limits<int>::min(), 540, 960, "ignored"},
        {20000, 700, Screen::largestSide, 700, "using 16384x700"},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), Screen::largestSide, Screen::largestSide, "using 16384x16384"},
    };
    for (const Case& c : cases) {
        // Set before the log capture begins, so each case starts from a known size and only its
        // own warning is caught. An ignored size must leave this 540x960 standing.
        Screen::setSize(540, 960);
        test::LogCapture log;
        Screen::setSize(c.width, c.height);
        EXPECT_EQ(Screen::width(), c.expectWidth) << c.width << "x" << c.height;
        EXPECT_EQ(Screen::height(), c.expectHeight) << c.width << "x" << c.height;
        if (c.warning) EXPECT_NE(log.err().find(c.warning), std::string::npos) << log.err();
        else EXPECT_EQ(log.err(), "");
    }
}

TEST(Screen, APixelRatioThatIsNotAPositiveNumberIsIgnoredWithAWarning) {
    Restore restore;
    // 3 differs from the default of 1, so a bad value that reset the ratio would show.
    Screen::setPixelRatio(3.0f);
    for (float bad : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        test::LogCapture log;
        Screen::setPixelRatio(bad);
        EXPECT_EQ(Screen::pixelRatio(), 3.0f) << bad;
        EXPECT_NE(log.err().find("pixel ratio"), std::string::npos) << bad;
    }
    Screen::setPixelRatio(1.5f);
    EXPECT_EQ(Screen::pixelRatio(), 1.5f);
}

}  // namespace
}  // namespace engine
