// The real binary in a window of SDL's offscreen driver (no display needed):
// a window whose drawable is not the size asked for still lays out its first scene
// on what it really has.
#include "e2e/BinaryRun.h"

#include <gtest/gtest.h>

namespace huedrop::e2e {
namespace {

std::vector<int> recolouredColumns(const std::vector<nlohmann::json>& events) {
    std::vector<int> out;
    for (const auto& e : ofKind(events, "recolor")) out.push_back(e["column"]);
    return out;
}

TEST(e2eOffscreenWindowRun, ALevelFromTheCommandLineTakesTapsOnTheStripsOfTheWindowItReallyGot) {
    // Asked for 100x120, the window is held at its 180x240 minimum: two strips of 90
    // pixels, where 100 pixels would make them 50 wide. (A script stays inside the size asked for.)
    // A window's clock is the real one and a tap takes two frames (press, release), so the run
    // leaves room for both taps on a starved machine whose frames last a quarter of a second.
    BinaryRun b;
    b.write("taps.txt", "0.15 tap 60\n0.30 tap 95\n");
    auto r = b.run({"--level", "0009", "--seed", "3", "--size", "100x120", "--script", "taps.txt", "--seconds", "2.5",
                    "--prefs", "p.txt", "--events", "e.jsonl"},
                   "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    if (r.status == 1 && r.err.find("the window cannot open") != std::string::npos)
        GTEST_SKIP() << "no offscreen OpenGL window here: " << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    const auto events = b.events("e.jsonl");
    ASSERT_EQ(ofKind(events, "scene").size(), 1u);
    // The left strip, then the right one, each recolouring the block falling under it.
    EXPECT_EQ(recolouredColumns(events), (std::vector<int>{0, 1}));
}

// The camera's height in the dump of a short run of level 0009 (how the world is framed for the screen's shape).
float cameraHeight(const std::vector<std::string>& args, const std::string& environment = "") {
    BinaryRun b;
    std::vector<std::string> all = {"--level", "0009", "--seed", "3", "--frames", "5", "--prefs", "p.txt", "--dump", "d.json"};
    all.insert(all.end(), args.begin(), args.end());
    const auto r = b.run(all, environment);
    if (r.status == 1 && r.err.find("the window cannot open") != std::string::npos) return -1.0f;
    EXPECT_EQ(r.status, 0) << r.err;
    const nlohmann::json dump = nlohmann::json::parse(b.read("d.json"));
    for (const auto& root : dump["objects"])
        if (root["name"] == "Camera") return root["position"][1];
    ADD_FAILURE() << "no camera in the dump";
    return 0.0f;
}

TEST(e2eOffscreenWindowRun, TheFirstSceneIsFramedForTheShapeOfTheWindowItReallyGot) {
    // Asked for a wide 200x100, the window is held at 240 high: an upright screen.
    const float windowed = cameraHeight({"--size", "200x100"}, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    if (windowed < 0) GTEST_SKIP() << "no offscreen OpenGL window here";
    const float upright = cameraHeight({"--headless", "--size", "200x240"});
    const float wide = cameraHeight({"--headless", "--size", "200x100"});
    ASSERT_NE(upright, wide);
    EXPECT_EQ(windowed, upright);
}

// Started in a window with no display to show it on and no driver asked for, SDL
// would pick its offscreen driver and the game would play to no one until killed.
TEST(e2eOffscreenWindowRun, WithNoDisplayAndNoDriverChosenTheWindowIsRefusedSayingWhatToDo) {
    BinaryRun b;
    const auto r = b.run({"--level", "0000", "--frames", "3", "--prefs", b.path("records.txt").string()},
                         "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(b.path("records.txt"))) << "a run that never showed a window wrote records";
}

}  // namespace
}  // namespace huedrop::e2e
