// Outputs named on the command line that land on a full disk: the run says so
// and exits 1, never 0 as if the file had been written.
#include "e2e/BinaryRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace huedrop::e2e {
namespace {

TEST(e2eFullDisk, EveryOutputThatCannotBeWrittenIsExitOneNamingIt) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--events", "the event log could not be written to out"},
        {"--dump", "--dump: cannot write out"},
        {"--screenshot", "--screenshot: out was not saved"},
    };
    for (const auto& [option, message] : cases) {
        SCOPED_TRACE(option);
        BinaryRun b;
        // A file size limit of one block fails every write past 512 bytes as a
        // full disk would (EFBIG rather than ENOSPC, SIGXFSZ ignored); the
        // messages on stderr stay below it.
        auto r = b.run({"--headless", "--level", "0000", "--bot", "--frames", "600", "--prefs", "p.txt", option, "out"},
                       "trap '' XFSZ; ulimit -f 1;");
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace huedrop::e2e
