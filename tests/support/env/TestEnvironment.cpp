// Linked into every test executable: the environment the tests expect, set
// before main() so that it holds whether a test runs under CTest or by hand.
// Values already in the environment win, so a run can point elsewhere.
#include <cstdlib>

namespace {
const bool environmentSet = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("HUEDROP_BIN", HUEDROP_TEST_BIN, 0);
    setenv("HUEDROP_SOURCE_DIR", HUEDROP_TEST_SOURCE_DIR, 0);
    return true;
}();
}  // namespace
