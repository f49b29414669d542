// Mesa's software rasteriser is given a thread count only where the user gave none.
#include "engine/render/GlPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// The environment belongs to the whole process, so the user's value is saved and put back for the
// tests that follow.
class RasteriserThreads : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* v = std::getenv("LP_NUM_THREADS")) saved_ = v;
    }
    void TearDown() override {
        // An empty optional means the variable was unset, which is not the same as set to nothing.
        if (saved_) setenv("LP_NUM_THREADS", saved_->c_str(), 1);
        else unsetenv("LP_NUM_THREADS");
    }
    // Unset and empty both read as an empty string.
    static std::string threads() {
        const char* v = std::getenv("LP_NUM_THREADS");
        return v ? v : "";
    }
    std::optional<std::string> saved_;
};

TEST_F(RasteriserThreads, AUsersOwnCountAlwaysWinsAndNoneGetsTheCheapestOne) {
    for (const char* own : {"0", "7", "16", ""}) {
        setenv("LP_NUM_THREADS", own, 1);
        GlPlatform::requestContext();
        EXPECT_EQ(threads(), own) << "set, even to nothing, it is the user's";
    }
    // Setting it to "" would still count as the user's choice; only removing it lets a count be
    // chosen.
    unsetenv("LP_NUM_THREADS");
    GlPlatform::requestContext();
    const std::string chosen = threads();
    ASSERT_FALSE(chosen.empty());
    const int count = std::atoi(chosen.c_str());
    // The round trip fails for text that atoi reads only in part, such as "4x", or for "04".
    EXPECT_EQ(chosen, std::to_string(count)) << "a count llvmpipe reads";
    EXPECT_LE(count, 4) << "not a thread per core, which only wait on each other";
}

}  // namespace
}  // namespace engine
