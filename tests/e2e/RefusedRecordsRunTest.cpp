// The real binary given a record file that can never hold records: with
// --prefs it is exit 2 before anything is written; as the user's own file it
// is a warning, a run with the records in memory, and exit 1 once they are lost. Either way the thing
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
        // Records that could not be stored are a failure, said once more at the end, naming no option.
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("kept in memory only"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("huedrop: the records could not be written to " + file.string()), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("--prefs"), std::string::npos) << r.err;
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

// A read-only record file is kept as the player made it; the bests of the run are then
// lost, which is exit 1 naming the file the records would have gone to, and the option
// only when one was given.
TEST(e2eRefusedRecords, ARunWhoseRecordsCouldNotBeStoredIsExitOneNamingTheFile) {
    struct Case {
        const char* name;
        bool viaOption;
        bool throughLink;
    };
    for (const Case c : {Case{"--prefs", true, false}, Case{"--prefs through a link", true, true}, Case{"the user's", false, false}}) {
        SCOPED_TRACE(c.name);
        BinaryRun b;
        const std::filesystem::path data = b.path("data");
        const std::filesystem::path file = c.viaOption ? b.path("records.txt") : data / "huedrop" / "Huedrop" / "records.txt";
        std::filesystem::create_directories(file.parent_path());
        b.write("plain.txt", "");
        std::filesystem::copy_file(b.path("plain.txt"), file);
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
        if (c.throughLink) std::filesystem::create_symlink("records.txt", b.path("link.txt"));
        std::vector<std::string> args = {"--headless", "--level", "0000", "--bot", "--seconds", "20", "--events", "e.jsonl"};
        const std::string given = c.throughLink ? "link.txt" : file.string();
        if (c.viaOption) args.insert(args.end(), {"--prefs", given});
        const auto r = b.run(args, "XDG_DATA_HOME=" + data.string());
        ASSERT_FALSE(ofKind(b.events("e.jsonl"), "record").empty()) << "the bot scored";
        EXPECT_EQ(r.status, 1) << r.err;
        const std::string named = c.throughLink ? "link.txt (the file it links to, " + file.string() + ")" : file.string();
        EXPECT_NE(r.err.find(std::string("huedrop: ") + (c.viaOption ? "--prefs: " : "") + "the records could not be written to " + named),
                  std::string::npos)
            << r.err;
        if (!c.viaOption) {
            EXPECT_EQ(r.err.find("--prefs"), std::string::npos) << r.err;
        }
        EXPECT_EQ(b.read(file.lexically_relative(b.path("")).string()), "");
    }
}

}  // namespace
}  // namespace huedrop::e2e
