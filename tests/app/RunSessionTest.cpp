// What a run allows: the first-play guide only for a person at a window or a page.
#include "app/RunSession.h"
#include "app/ScriptFile.h"
#include "shell/FirstPlay.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace huedrop::app {
namespace {

TEST(RunSession, OnlyAPersonsRunMeetsTheFirstPlayGuide) {
    struct Case {
        const char* name;
        bool headless;
        std::optional<std::string> level;
        bool script;
        bool bot;
        bool allowed;
    };
    // The first row is the only one allowed the guide. Every other row changes one field of it, so
    // a failure points at the condition that was missed.
    const Case cases[] = {
        {"a window on the menu", false, std::nullopt, false, false, true},
        {"headless", true, std::nullopt, false, false, false},
        {"a window with --level", false, "0000", false, false, false},
        {"a window replaying a script", false, std::nullopt, true, false, false},
        {"a window with the bot", false, std::nullopt, false, true, false},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.headless = c.headless;
        options.level = c.level;
        options.bot = c.bot;
        options.seed = 1;
        options.frames = 1;
        std::optional<ScriptFile> script;
        // Parsed against the same screen size the session gets, because a tap outside it would be
        // refused.
        if (c.script) script = ScriptFile::parse("0.5 tap 100 100\n", "replay.txt", options.width, options.height);
        RunSession session(options, std::move(script));
        session.begin();
        // The flag is shared by all sessions. As the first case expects true and the next false, a
        // session has to set it both ways, not merely raise it.
        EXPECT_EQ(FirstPlay::guideAllowed, c.allowed) << c.name;
        std::vector<std::string> errors;
        // Each session is finished before the next pass builds another.
        EXPECT_TRUE(session.finish(nullptr, errors)) << c.name;
    }
}

}  // namespace
}  // namespace huedrop::app
