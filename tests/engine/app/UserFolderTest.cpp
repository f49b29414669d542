#include "engine/app/UserFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The game's folder is made under the data home asked for, and the
// environment the rest of the program reads is as it was, set or not.
TEST(UserFolder, IsMadeUnderTheDataHomeAskedForAndLeavesTheEnvironmentAsItWas) {
    const fs::path home = fs::temp_directory_path() / ("huedrop-userfolder-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    for (const std::optional<std::string>& before : {std::optional<std::string>("/elsewhere"), std::optional<std::string>()}) {
        if (before) ::setenv("XDG_DATA_HOME", before->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        const std::optional<fs::path> folder = UserFolder::under(home.string(), "huedrop", "Huedrop");
        ASSERT_TRUE(folder.has_value());
        EXPECT_EQ(fs::weakly_canonical(*folder), fs::weakly_canonical(home / "huedrop" / "Huedrop"));
        EXPECT_TRUE(fs::is_directory(*folder));
        const char* after = std::getenv("XDG_DATA_HOME");
        if (before) EXPECT_EQ(after ? std::string(after) : "(unset)", *before);
        else EXPECT_EQ(after, nullptr);
    }
    fs::remove_all(home);
}

}  // namespace
}  // namespace engine
