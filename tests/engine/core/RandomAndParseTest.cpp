/*
 * Checks the random ranges, the number parsing and formatting, and a few maths helpers against
 * fixed expected values. The random tests seed the shared generator first, so each run draws the
 * same numbers. Floating-point text is read through two forms of parseDouble: one returns false
 * and keeps the old value, the other throws a message naming the text. The throwing form is also
 * run under a changed global locale, which is put back at the end.
 */
#include "engine/core/Mathf.h"
#include "engine/core/Parse.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <locale>
#include <set>
#include <utility>

namespace engine {
namespace {

// lowest and highest are both inclusive, unlike maxExclusive.
struct RangeCase {
    int min, maxExclusive, lowest, highest;
};
// GoogleTest finds this by argument type and uses it to name the failing case; without it the
// struct would be printed as raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << "range(" << c.min << ", " << c.maxExclusive << ")"; }

class RandomRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RandomRangeTest, CoversExactlyTheDocumentedValues) {
    const RangeCase c = GetParam();
    Random::seed(42);
    std::set<int> seen;
    // The widest case has 300 values, so 20000 draws give each about 66 chances to turn up.
    for (int i = 0; i < 20000; ++i) seen.insert(Random::range(c.min, c.maxExclusive));
    EXPECT_EQ(*seen.begin(), c.lowest);
    EXPECT_EQ(*seen.rbegin(), c.highest);
    // The set holds distinct values between the two ends just checked, so a matching count leaves
    // no gap. For range(0, -100) that is 0 - -99 + 1 = 100 values.
    EXPECT_EQ(int(seen.size()), c.highest - c.lowest + 1) << "every value in between occurs";
}

// A bound below the minimum counts downwards and is still left out: range(0, -100) gives 0 to -99.
// Equal bounds give that one value.
INSTANTIATE_TEST_SUITE_P(Bounds, RandomRangeTest,
                         ::testing::Values(RangeCase{0, 3, 0, 2},         // colours
                                           RangeCase{1, 9, 1, 8},         // stone slots
                                           RangeCase{0, -100, -99, 0},    // gravity, bound below the minimum
                                           RangeCase{0, -300, -299, 0},
                                           RangeCase{5, 5, 5, 5}));

TEST(RandomTest, FloatRangeStaysInsideItsBoundsAndASeedRepeats) {
    Random::seed(9);
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i) {
        float v = Random::range(-20.0f, 20.0f);
        ASSERT_GE(v, -20.0f);
        ASSERT_LE(v, 20.0f);
        first.push_back(v);
    }
    Random::seed(9);
    // Exact equality is meant: the same seed must give the same floats, not merely close ones.
    for (float v : first) ASSERT_EQ(Random::range(-20.0f, 20.0f), v);
}

TEST(ParseTest, DecimalIntegersWithLeadingZerosAndCleanFailures) {
    // A leading zero does not mean octal, which would read this as 10.
    EXPECT_EQ(parseInt("012"), 12);
    EXPECT_EQ(parseInt("000"), 0);
    EXPECT_EQ(parseInt("-7"), -7);
    EXPECT_EQ(parseInt("2147483647"), 2147483647);
    // 2147483648 is one more than a 32-bit int can hold and must be refused, not wrapped round.
    for (const char* bad : {"", "1a", " 1", "1 ", "2147483648", "x", "+"}) EXPECT_THROW(parseInt(bad), std::invalid_argument) << bad;
    EXPECT_EQ(format00(0), "00");
    EXPECT_EQ(format00(7), "07");
    EXPECT_EQ(format00(10), "10");
    // Two digits are a minimum width; longer numbers are not cut.
    EXPECT_EQ(format00(123), "123");
}

// Scripts and --seconds are read with the form that does not throw: it takes
// the whole text or leaves the value as it was.
TEST(ParseTest, DecimalFloatingPointTakesTheWholeTextOrNothing) {
    const std::pair<const char*, double> good[] = {{"1.5", 1.5}, {"0", 0.0}, {"-2", -2.0}, {".25", 0.25}, {"3.", 3.0},
                                                   {"1e3", 1000.0}, {"007.5", 7.5}, {"0.1", 0.1}};
    for (const auto& [text, expected] : good) {
        // No expected value is -99, so a call that returned true without storing its result would
        // be noticed.
        double value = -99;
        EXPECT_TRUE(parseDouble(text, value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    for (const char* bad : {"", "+1", " 1", "1 ", "1.5x", "x", "-", ".", "1e", "1..2", "\t1"}) {
        double value = -99;
        EXPECT_FALSE(parseDouble(bad, value)) << bad;
        EXPECT_EQ(value, -99) << bad;
    }
}

// A locale whose decimal point is a comma, as a player's desktop may have it.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3, not the digit: digits are grouped in threes.
    std::string do_grouping() const override { return "\3"; }
};

TEST(ParseTest, DecimalNumbersAreWholeFiniteAndTheSameInEveryLocale) {
    // The new locale takes ownership of the facet and deletes it when it is no longer used. The
    // call returns the previous global locale, kept for the end of the test.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    const std::vector<std::pair<const char*, double>> good = {
        {"2.5", 2.5}, {"0", 0.0}, {"-3", -3.0}, {".5", 0.5}, {"5.", 5.0}, {"1e3", 1000.0}, {"1E-2", 0.01}, {"2.5e+1", 25.0},
        {"0.1", 0.1}, {"1000000.25", 1000000.25}, {"00012.50", 12.5}, {"-0", -0.0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
    };
    for (const auto& [text, value] : good) EXPECT_EQ(parseDouble(text), value) << text;
    // "1,5" and "1.000,5" are well-formed numbers in the comma locale, so refusing them shows that
    // the locale is not consulted. Text with the right form but a value beyond the range of a
    // double, such as 1e400, gets its own message.
    const std::vector<std::pair<const char*, const char*>> bad = {
        {"", "not a decimal number"}, {"+5", "not a decimal number"}, {" 1", "not a decimal number"},
        {"1 ", "not a decimal number"}, {"1,5", "not a decimal number"}, {"1.000,5", "not a decimal number"},
        {".", "not a decimal number"}, {"-", "not a decimal number"}, {"1e", "not a decimal number"},
        {"1e+", "not a decimal number"}, {"e5", "not a decimal number"}, {"0x10", "not a decimal number"},
        {"inf", "not a decimal number"}, {"nan", "not a decimal number"}, {"1..2", "not a decimal number"},
        {"1s", "not a decimal number"}, {"--1", "not a decimal number"}, {"1e400", "too large a number"}, {"-1e400", "too large a number"},
    };
    for (const auto& [text, why] : bad) {
        try {
            parseDouble(text);
            // Reached only when the call did not throw.
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "\"" + std::string(text) + "\" is " + why);
        }
    }
    // The global locale is shared by the whole process, so later tests would inherit the comma.
    // The checks above use EXPECT, which does not return early and skip this line.
    std::locale::global(before);
}

TEST(MathfTest, PingPongAndRoundingToEven) {
    // The value runs up to the length and back down: 1.5 is half a unit past the top, giving 0.5,
    // and 2.25 is a quarter into the next rise, giving 0.25.
    EXPECT_FLOAT_EQ(Mathf::pingPong(0.25f, 1), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::pingPong(1.5f, 1), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::pingPong(2.25f, 1), 0.25f);
    // Halves go to the even neighbour, so 2.5 goes down to 2 while 3.5 goes up to 4.
    EXPECT_EQ(Mathf::roundToInt(2.5), 2);
    EXPECT_EQ(Mathf::roundToInt(3.5), 4);
    EXPECT_EQ(Mathf::roundToInt(59.6), 60);
    EXPECT_FLOAT_EQ(Mathf::lerp(0, 10, 2), 10) << "the factor is clamped";
}

}  // namespace
}  // namespace engine
