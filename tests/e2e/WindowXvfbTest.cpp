// The real window under Xvfb, driven by real X input: a person's first level, guide first.
#include "engine/ui/RectTransform.h"
#include "scenes/Art.h"
#include "shell/GameManager.h"
#include "support/GameHarness.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace huedrop::test {
namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& tool) {
    return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

glm::vec2 centreAt540x960(const std::string& scene, const std::string& path) {
    GameHarness game;
    game.load(scene);
    return game.component<engine::RectTransform>(path).screenRect().center();
}

// The game started in a fresh Xvfb from a folder of its own, driven by a shell
// script with real X input (xdotool, relative to its window). Skipped without
// the game's binary or the tools.
class WindowUnderXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("HUEDROP_BIN");
        if (!bin || !fs::exists(bin)) GTEST_SKIP() << "HUEDROP_BIN does not name the game";
        for (const char* tool : {"xvfb-run", "Xvfb", "xdotool"})
            if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed";
        bin_ = bin;
        char pattern[] = "/tmp/huedrop-xvfb-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        if (!dir.empty() && !HasFailure()) fs::remove_all(dir);
    }

    /// Starts the game with these arguments (its output into out.txt and err.txt),
    /// runs the steps (with $GAME and $WIN set) and waits for it; its exit status.
    int drive(const std::string& arguments, const std::string& steps) {
        std::ostringstream script;
        script << "set -u\n"
               << "cd '" << dir.string() << "'\n"
               << "unset SDL_VIDEODRIVER\n"
               << "export SDL_AUDIODRIVER=dummy\n"
               << "'" << bin_ << "' " << arguments << " > out.txt 2> err.txt &\n"
               << "GAME=$!\n"
               << "WIN=$(xdotool search --sync --name Huedrop | head -1)\n"
               << steps << "wait $GAME\n"
               << "echo $? > status.txt\n";
        { std::ofstream(dir / "drive.sh") << script.str(); }
        const std::string command = "cd '" + dir.string() +
                                    "' && timeout 120 xvfb-run -a -s '-screen 0 1080x1920x24' bash drive.sh > xvfb.txt 2>&1";
        if (std::system(command.c_str()) != 0) {
            ADD_FAILURE() << "the script did not run to its end; see " << dir;
            return -1;
        }
        std::ifstream status(dir / "status.txt");
        int code = -1;
        status >> code;
        return code;
    }

    fs::path dir;

private:
    std::string bin_;
};

TEST_F(WindowUnderXvfb, ClickLevelOneTapTheColumnsAndReachTheResults) {
    const glm::vec2 level1 = centreAt540x960("Main", "Canvas/Scroll-Snap/Theme 1/Level 1");

    // Real clicks, timed rather than led by the event log, which the game may
    // hold in a buffer until it ends.
    std::ostringstream steps;
    steps << "sleep 1.5\n"  // the menu's opening cross-fade
          << "xdotool mousemove --window $WIN " << int(level1.x) << " " << int(level1.y) << " click 1\n"
          << "sleep 2\n"  // the cross-fade into play
          // A first play opens with the guide: the first block waits for a click on its column, the left one.
          << "xdotool mousemove --window $WIN 135 480 click 1; sleep 0.3\n"
          // Level 1 drops twelve blocks, two columns: about five seconds of play.
          << "for i in $(seq 40); do\n"
          << "  if [ $((i % 2)) -eq 0 ]; then X=135; else X=405; fi\n"
          << "  xdotool mousemove --window $WIN $X 600 click 1\n"
          << "  sleep 0.25\n"
          << "done\n"
          << "sleep 1\n"
          << "kill -TERM $GAME\n";
    // SIGTERM stops the window at the end of a frame, everything written, with the status shells expect.
    EXPECT_EQ(drive("--prefs prefs.txt --events events.jsonl --screenshot shot.png", steps.str()), 143)
        << "the game did not end cleanly; see " << dir / "err.txt";

    // The log shows the path a person took: menu, the level, the results.
    std::vector<std::string> scenes;
    std::vector<std::pair<bool, int>> guide;
    int recolours = 0;
    long long guideEnd = -1, firstBreak = -1, over = -1;
    std::ifstream log(dir / "events.jsonl");
    for (std::string line; std::getline(log, line);) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded()) continue;
        if (e.value("event", "") == "scene") scenes.push_back(e.value("name", ""));
        if (e.value("event", "") == "recolor") ++recolours;
        const std::string kind = e.value("event", "");
        const long long frame = e.value("frame", -1LL);
        if (kind == "guide") guide.emplace_back(e.value("shown", false), e.value("step", -1));
        if (kind == "guide" && !e.value("shown", true)) guideEnd = frame;
        if (kind == "break" && firstBreak < 0) firstBreak = frame;
        if (kind == "gameover" && over < 0) over = frame;
    }
    ASSERT_GE(scenes.size(), 3u) << "see " << dir;
    EXPECT_EQ(scenes[0], "Main");
    EXPECT_EQ(scenes[1], "Game");
    EXPECT_EQ(scenes[2], "GameOver");
    EXPECT_GT(recolours, 0) << "no click on a column strip recoloured a block";
    // The hold, the click on its column, and its end: the first break, or the end of a play that made none.
    const std::vector<std::pair<bool, int>> expected{{true, 0}, {true, 1}, {false, 1}};
    EXPECT_EQ(guide, expected) << "the first play shows the guide, and the player's own play ends it";
    EXPECT_EQ(guideEnd, firstBreak >= 0 ? firstBreak : over) << "see " << dir;

    // The screenshot is the results screen: its three round buttons show.
    SDL_Surface* shot = IMG_Load((dir / "shot.png").string().c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 540);
    EXPECT_EQ(rgba->h, 960);
    auto sprite = art::icon(art::Icon::Button);
    const std::uint32_t face = sprite->pixels[std::size_t(60 * sprite->width + 10)];
    GameHarness results;
    GameManager::levelParameters = GameManager::buildLevelParameters("0000");
    GameManager::levelParameters->emplace("score", "0");
    results.load("GameOver");
    for (const char* name : {"Canvas/MenuButton", "Canvas/RestartButton"}) {
        const engine::Rect r = results.component<engine::RectTransform>(name).screenRect();
        const int x = int(r.x + r.width * 0.1f), y = int(r.y + r.height * 0.5f);
        const std::uint32_t p = static_cast<const std::uint32_t*>(rgba->pixels)[y * (rgba->pitch / 4) + x];
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(int((p >> (8 * channel)) & 0xff), int((face >> (8 * channel)) & 0xff), 16) << name;
    }
    SDL_FreeSurface(rgba);
}

// Made larger and smaller while a level plays: the window goes on drawing (a
// part of a frame copied to the screen from a buffer of the old size would
// end the program with an error of the display) and ends as asked.
TEST_F(WindowUnderXvfb, APlayGoesOnThroughChangesOfTheWindowsSize) {
    const std::string steps = "sleep 1.5\n"
                              "xdotool windowsize $WIN 700 800; sleep 0.7\n"
                              "xdotool windowsize $WIN 400 900; xdotool windowsize $WIN 380 880; sleep 0.7\n"
                              "xdotool windowsize $WIN 540 960\n";
    EXPECT_EQ(drive("--prefs prefs.txt --level 0010 --bot --seconds 6 --events events.jsonl", steps), 0)
        << "see " << dir / "err.txt";
    // The sizes change from 1.5 s on; the play's clock runs to 6 s however fast the frames come.
    double latest = 0.0;
    std::ifstream log(dir / "events.jsonl");
    for (std::string line; std::getline(log, line);) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_discarded()) latest = std::max(latest, e.value("time", 0.0));
    }
    EXPECT_GT(latest, 4.5) << "the play stopped early; see " << dir;
}

// A person's play in the window, guide, real taps and a change of the window's
// size included, played back headless from its replay: the same event log to the byte.
TEST_F(WindowUnderXvfb, ARecordedWindowedPlayReplaysHeadlessToTheSameEventLog) {
    const glm::vec2 level1 = centreAt540x960("Main", "Canvas/Scroll-Snap/Theme 1/Level 1");
    std::ostringstream steps;
    steps << "sleep 1.5\n"
          << "xdotool mousemove --window $WIN " << int(level1.x) << " " << int(level1.y) << " click 1\n"
          << "sleep 2\n"
          << "xdotool mousemove --window $WIN 135 480 click 1; sleep 0.3\n"  // the guide waits for the left column
          << "for i in $(seq 16); do\n"
          << "  if [ $((i % 2)) -eq 0 ]; then X=135; else X=405; fi\n"
          << "  xdotool mousemove --window $WIN $X 600 click 1\n"
          << "  if [ $i -eq 8 ]; then xdotool windowsize $WIN 500 900; fi\n"
          << "  sleep 0.25\n"
          << "done\n"
          << "kill -TERM $GAME\n";
    EXPECT_EQ(drive("--prefs prefs.txt --events events.jsonl --record play.replay", steps.str()), 143) << "see " << dir / "err.txt";
    const std::string replay = (dir / "play.replay").string();
    const std::string command = "'" + std::string(std::getenv("HUEDROP_BIN")) + "' --headless --replay '" + replay +
                                "' --events '" + (dir / "back.jsonl").string() + "' 2> '" + (dir / "back-err.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << dir;
    const auto read = [&](const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string played = read("events.jsonl");
    EXPECT_NE(played.find("\"recolor\""), std::string::npos) << "the taps reached no block; see " << dir;
    EXPECT_NE(read("play.replay").find("\nsize "), std::string::npos) << "the new size is not in the replay; see " << dir;
    EXPECT_EQ(read("back.jsonl"), played) << "see " << dir;
}

}  // namespace
}  // namespace huedrop::test
