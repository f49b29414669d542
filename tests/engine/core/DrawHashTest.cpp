/*
 * Checks that a draw's hash repeats for equal input and changes with the bytes, their count, the
 * order of the fields and the place where one field ends. The static functions are tested on raw
 * bytes, the instance on strings added one after another.
 */
#include "engine/core/DrawHash.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(DrawHash, FingerprintsTellBytesApart) {
    const float a[3] = {1.0f, 2.0f, 3.0f}, b[3] = {1.0f, 2.0f, 3.5f};
    EXPECT_EQ(DrawHash::of(a, sizeof a), DrawHash::of(a, sizeof a));
    EXPECT_NE(DrawHash::of(a, sizeof a), DrawHash::of(b, sizeof b));
    EXPECT_NE(DrawHash::of(a, sizeof a, 1), DrawHash::of(a, sizeof a, 2));
    EXPECT_NE(DrawHash::of(a, 8), DrawHash::of(a, 12)) << "a tail shorter than a word counts";
    EXPECT_NE(DrawHash::combine(1, 2), DrawHash::combine(2, 1));
}

TEST(DrawHash, OrderAndLengthOfWhatIsFedInCount) {
    // Each call starts a fresh hash, so nothing carries over between comparisons.
    auto of = [](const std::string& first, const std::string& second) {
        DrawHash h;
        h.add(first);
        h.add(second);
        return h.value();
    };
    EXPECT_EQ(of("12", "best"), of("12", "best"));
    EXPECT_NE(of("12", "best"), of("best", "12"));
    // Both pairs join to "12best", so only the boundary between the strings can tell them apart.
    EXPECT_NE(of("12b", "est"), of("12", "best")) << "where one string ends is fed in";
    EXPECT_NE(of("", ""), DrawHash().value()) << "an empty string is still a field";
}

}  // namespace
}  // namespace engine
