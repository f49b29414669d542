// The real binary given a record file that can never hold records: with
// --prefs it is exit 2 before anything is written; as the user's own file it
// is one warning and a run with the records in memory. Either way the thing
// at the path is left as it is, and nothing waits on it.
#include "e2e/BinaryRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace huedrop::e2e {
namespace {

struct Refused {
    const char* name;
    bool viaOption;  // --prefs, or the user's data folder
    bool fifo;       // a FIFO, or a folder
};
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class e2eRefusedRecords : public ::testing::TestWithParam<Refused> {};

TEST_P(e2eRefusedRecords, NeverWaitsOnItNeverReplacesItAndSaysSo) {
    const Refused& c = GetParam();
    BinaryRun b;
    const std::filesystem::path data = b.path("data");
    // Where SDL_GetPrefPath puts the user's records under XDG_DATA_HOME.
    const std::filesystem::path file = c.viaOption ? b.path("records.txt") : data / "huedrop" / "Huedrop" / "records.txt";
    std::filesystem::create_directories(file.parent_path());
    if (c.fifo) {
        ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    } else {
        std::filesystem::create_directory(file);
    }
    std::vector<std::string> args = {"--headless", "--level", "0000", "--bot", "--seconds", "20", "--events", "e.jsonl"};
    if (c.viaOption) args.insert(args.end(), {"--prefs", file.string()});
    const auto r = b.run(args, "XDG_DATA_HOME=" + data.string());

    EXPECT_NE(r.err.find(file.string() + (c.fifo ? " is a FIFO" : " is a folder")), std::string::npos) << r.err;
    if (c.viaOption) {
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_FALSE(std::filesystem::exists(b.path("e.jsonl"))) << "refused before anything was written";
    } else {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("kept in memory only"), std::string::npos) << r.err;
        EXPECT_FALSE(ofKind(b.events("e.jsonl"), "record").empty()) << "the bot scored: its records live in memory";
    }
    EXPECT_EQ(c.fifo ? std::filesystem::is_fifo(file) : std::filesystem::is_directory(file), true);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1)
        << "nothing beside it: no lock, temporary or copy";
}

INSTANTIATE_TEST_SUITE_P(Paths, e2eRefusedRecords,
                         ::testing::Values(Refused{"OptionFifo", true, true}, Refused{"OptionFolder", true, false},
                                           Refused{"UsersFileIsAFifo", false, true},
                                           Refused{"UsersFileIsAFolder", false, false}),
                         [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace huedrop::e2e
