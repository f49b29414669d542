// Watch best: the level's kept best played again in the real scenes, the
// player's presses only on the bar's controls, and the player's records the
// same afterwards as before, byte for byte.
#include "app/RunSession.h"
#include "engine/app/Watching.h"
#include "engine/core/Screen.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace huedrop::app {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class WatchBest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("huedrop_watch_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        RunOptions options;
        options.headless = true;
        options.prefs = dir / "p.txt";
        options.level = "0003";
        options.bot = true;
        options.seed = 7;
        options.frames = 600;  // past the end of the level, on its results
        session = std::make_unique<RunSession>(options, std::nullopt, [this](const nlohmann::json& line) { lines.push_back(line.dump()); });
        session->begin();
        session->runHeadless(60);
        ASSERT_EQ(sceneName(), "GameOver");
        played = lines;
        // What the player has so far, on disk: watching must leave it just so.
        ASSERT_TRUE(engine::PrefStore::current().flush());
        records = slurp(dir / "p.txt");
        best = slurp(dir / "replays" / "0003.replay");
        ASSERT_FALSE(records.empty());
        ASSERT_FALSE(best.empty());
    }
    void TearDown() override {
        std::vector<std::string> errors;
        if (session) session->finish(nullptr, errors);
        engine::Watching::setActive(false);
        fs::remove_all(dir);
    }

    static std::string sceneName() {
        const engine::Scene* scene = engine::SceneManager::current().activeScene();
        return scene ? scene->name() : "";
    }
    static engine::GameObject* object(const std::string& path) {
        engine::Scene* scene = engine::SceneManager::current().activeScene();
        return scene ? scene->findPath(path) : nullptr;
    }
    // The play's lines from its scene's start to its end, as the log gave them.
    static std::vector<std::string> playOf(const std::vector<std::string>& log, std::size_t from) {
        std::vector<std::string> out;
        for (std::size_t i = from; i < log.size(); ++i) {
            out.push_back(log[i]);
            if (log[i].find("\"event\":\"gameover\"") != std::string::npos) break;
        }
        return out;
    }
    bool pressOn(const std::string& control) {
        engine::GameObject* o = object("WatchControls/" + control);
        if (!o) return false;
        // A tap: down in this frame, up in the same (a pointer held would only move).
        player.beginFrame();
        const glm::vec2 at = engine::RectTransform::rectOf(*o).center();
        player.press(at, 3);
        player.release(at, 3);
        return session->watchFrame(player);
    }
    bool idle() {
        player.beginFrame();
        return session->watchFrame(player);
    }
    void startWatching() {
        engine::GameObject* button = object("Canvas/WatchButton");
        ASSERT_TRUE(button && button->activeInHierarchy()) << "no Watch best on the results of a kept best";
        watchFrom = lines.size();
        button->getComponent<engine::Button>()->click();
        ASSERT_TRUE(session->takeWatchRequest());
        ASSERT_TRUE(session->watching());
    }

    fs::path dir;
    std::unique_ptr<RunSession> session;
    std::vector<std::string> lines, played;
    std::string records, best;
    engine::Input player;
    std::size_t watchFrom = 0;
};

TEST_F(WatchBest, PauseTwiceAsFastAndLeaveWorkAndTheRecordsStayAsTheyWere) {
    startWatching();
    EXPECT_EQ(sceneName(), "Game");
    // Each control a thumb wide and tall on a 390 pixel wide phone.
    for (const char* control : {"Pause", "Speed", "Leave"}) {
        engine::GameObject* o = object(std::string("WatchControls/") + control);
        ASSERT_TRUE(o) << control;
        const engine::Rect r = engine::RectTransform::rectOf(*o);
        EXPECT_GE(r.height * 390.0f / float(engine::Screen::width()), 44.0f) << control;
        EXPECT_GE(r.width * 390.0f / float(engine::Screen::width()), 44.0f) << control;
    }
    ASSERT_TRUE(idle());
    std::int64_t frame = engine::Time::frameCount();
    EXPECT_TRUE(pressOn("Speed"));
    EXPECT_EQ(engine::Time::frameCount(), frame + 2) << "2x plays two frames a frame";
    EXPECT_EQ(object("WatchControls/Speed/Label")->getComponent<engine::Text>()->text, "<b>1\u00D7</b>");
    EXPECT_FALSE(pressOn("Pause"));
    frame = engine::Time::frameCount();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(idle());
    EXPECT_EQ(engine::Time::frameCount(), frame) << "paused, the watched play stands still";
    EXPECT_TRUE(pressOn("Pause"));
    EXPECT_EQ(engine::Time::frameCount(), frame + 2);
    EXPECT_TRUE(pressOn("Speed"));
    EXPECT_EQ(engine::Time::frameCount(), frame + 3) << "back to one frame a frame";

    // The player's records never meet the watched play's.
    EXPECT_EQ(slurp(dir / "p.txt"), records);
    EXPECT_FALSE(pressOn("Leave"));
    EXPECT_FALSE(session->watching());
    EXPECT_FALSE(engine::Watching::active());
    EXPECT_EQ(sceneName(), "Main");
    EXPECT_FALSE(object("WatchControls")) << "the menu after watching has no bar";
    EXPECT_EQ(engine::PrefStore::current().path(), dir / "p.txt");
    EXPECT_EQ(engine::PrefStore::current().getInt("0003", -1), 10);
    std::vector<std::string> errors;
    session->finish(nullptr, errors);
    session.reset();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(slurp(dir / "p.txt"), records);
    EXPECT_EQ(slurp(dir / "replays" / "0003.replay"), best);
}

TEST_F(WatchBest, TheWatchedPlayGivesTheOriginalsEventLogAtAnySpeedAndEndsOnTheMenu) {
    startWatching();
    // Now and then twice as fast or back, now and then paused a while: the same play either way.
    for (int frames = 0; session->watching() && frames < 100000; ++frames) {
        if (frames % 97 == 0) {
            pressOn("Speed");
        } else if (frames % 89 == 0) {
            pressOn("Pause");
            idle();
            pressOn("Pause");
        } else {
            idle();
        }
    }
    EXPECT_FALSE(session->watching()) << "the watched play never ended";
    EXPECT_EQ(sceneName(), "Main");
    std::size_t original = 0;
    while (original < played.size() && played[original].find("\"event\":\"scene\"") == std::string::npos) ++original;
    std::size_t watched = watchFrom;
    while (watched < lines.size() && lines[watched].find("\"event\":\"scene\"") == std::string::npos) ++watched;
    const std::vector<std::string> a = playOf(played, original), b = playOf(lines, watched);
    ASSERT_GT(a.size(), 20u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(slurp(dir / "p.txt"), records);
}

TEST_F(WatchBest, ABadKeptReplayIsAWarningAndTheResultsStay) {
    engine::Watching::request("huedrop-replay 9\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(session->takeWatchRequest());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(session->watching());
    EXPECT_EQ(sceneName(), "GameOver");
    EXPECT_NE(said.find("cannot be watched"), std::string::npos) << said;
    EXPECT_NE(said.find("format version 9"), std::string::npos) << said;
}

}  // namespace
}  // namespace huedrop::app
