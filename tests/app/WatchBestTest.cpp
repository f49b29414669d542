// Watch best: the level's kept best played again in the real scenes, the
// player's presses only on the bar's controls, and the player's records the
// same afterwards as before, byte for byte.
#include "app/RunSession.h"
#include "app/ScriptFile.h"
#include "engine/app/Engine.h"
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
        options.level = level();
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
        best = slurp(dir / "replays" / (level() + ".replay"));
        ASSERT_FALSE(records.empty());
        ASSERT_FALSE(best.empty());
    }
    virtual std::string level() const { return "0003"; }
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
    EXPECT_EQ(slurp(dir / "replays" / (level() + ".replay")), best);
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

// A best played after a while on the menu and a first play: its replay is the whole
// run, and watching it races (silent, undrawn) through what came before the best play.
TEST(WatchBestOfALongRun, StartsAtTheBestPlayAfterAFewDisplayFramesAndGivesItsEventLog) {
    const fs::path dir = fs::temp_directory_path() / ("huedrop_watch_run_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    RunOptions options;
    options.headless = true;
    options.prefs = dir / "p.txt";
    options.bot = true;
    options.seed = 11;
    options.frames = 2400;
    // Ten seconds on the menu, Level 1 played to its end, then played again from its results.
    ScriptFile script =
        ScriptFile::parse("10 click Theme 1/Level 1\n20 click Canvas/RestartButton\n", "watch.txt", options.width, options.height);
    std::vector<std::string> lines;
    auto session = std::make_unique<RunSession>(options, std::move(script), [&](const nlohmann::json& line) { lines.push_back(line.dump()); });
    session->begin();
    session->runHeadless(60);
    const auto sceneName = [] {
        const engine::Scene* scene = engine::SceneManager::current().activeScene();
        return scene ? scene->name() : std::string();
    };
    ASSERT_EQ(sceneName(), "GameOver");
    const std::string best = slurp(dir / "replays" / "0000.replay");
    ASSERT_NE(best.find("\nnote play "), std::string::npos) << "the kept best says where its play begins";
    // The kept play: the one that set the level's best last, from its scene to its end.
    std::size_t plays = 0, over = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("\"name\":\"Game\"") != std::string::npos) ++plays;
        if (lines[i].find("\"event\":\"record\"") != std::string::npos && lines[i].find("\"key\":\"0000\"") != std::string::npos) over = i;
    }
    EXPECT_EQ(plays, 2u) << "Level 1 was played twice";
    ASSERT_LT(over, lines.size());
    while (over < lines.size() && lines[over].find("\"event\":\"gameover\"") == std::string::npos) ++over;
    ASSERT_LT(over, lines.size());
    std::size_t start = over;
    while (start > 0 && lines[start].find("\"name\":\"Game\"") == std::string::npos) --start;
    const std::vector<std::string> original(lines.begin() + std::ptrdiff_t(start), lines.begin() + std::ptrdiff_t(over) + 1);
    ASSERT_GT(original.size(), 20u);

    int draws = 0;
    engine::Engine::loop().draw = [&] { ++draws; };
    engine::GameObject* button = engine::SceneManager::current().activeScene()->findPath("Canvas/WatchButton");
    ASSERT_TRUE(button && button->activeInHierarchy());
    const std::size_t watchFrom = lines.size();
    button->getComponent<engine::Button>()->click();
    ASSERT_TRUE(session->takeWatchRequest());
    const std::uint64_t skipped = session->watchFramesBeforePlay();
    EXPECT_GE(skipped, 600u) << "the ten seconds on the menu come before the play";
    engine::Input player;
    int displayFrames = 0, drawsBeforePlay = 0, watchedFrames = 0;
    while (session->watching() && displayFrames < 100000) {
        const bool before = session->watchFramesBeforePlay() > 0;
        player.beginFrame();
        const bool played = session->watchFrame(player);
        ++displayFrames;
        if (before) {
            drawsBeforePlay = draws;
            EXPECT_FALSE(played) << "a display frame that catches up draws nothing itself";
            EXPECT_TRUE(engine::Watching::active());
        } else if (played) {
            ++watchedFrames;
        }
    }
    engine::Engine::loop().draw = nullptr;
    EXPECT_FALSE(session->watching());
    EXPECT_EQ(sceneName(), "Main");
    EXPECT_EQ(drawsBeforePlay, 0) << "nothing before the best play is drawn";
    EXPECT_GT(draws, 100) << "the best play is drawn frame by frame";
    EXPECT_LT(displayFrames - watchedFrames, int(skipped) / 2) << "catching up takes far fewer display frames than it runs";
    // The watched run's scene "Game" that the best play began with: as many in as in the original.
    std::size_t watchedStart = watchFrom, gamesBefore = 0;
    for (std::size_t i = 0; i < start; ++i) gamesBefore += lines[i].find("\"name\":\"Game\"") != std::string::npos;
    for (std::size_t seen = 0; watchedStart < lines.size(); ++watchedStart)
        if (lines[watchedStart].find("\"name\":\"Game\"") != std::string::npos && seen++ == gamesBefore) break;
    std::size_t watchedOver = watchedStart;
    while (watchedOver < lines.size() && lines[watchedOver].find("\"event\":\"gameover\"") == std::string::npos) ++watchedOver;
    ASSERT_LT(watchedOver, lines.size());
    const std::vector<std::string> watched(lines.begin() + std::ptrdiff_t(watchedStart), lines.begin() + std::ptrdiff_t(watchedOver) + 1);
    EXPECT_EQ(watched, original);
    std::vector<std::string> errors;
    session->finish(nullptr, errors);
    session.reset();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(slurp(dir / "replays" / "0000.replay"), best);
    fs::remove_all(dir);
}

// On the menu, a level whose best play is kept wears a mark, and a press held on
// it watches that play (the same watch as from the results); a tap opens it as ever.
class WatchBestFromTheMenu : public WatchBest {
protected:
    // Level 1: open on any records, so its card takes presses.
    std::string level() const override { return "0000"; }
};

TEST_F(WatchBestFromTheMenu, APressHeldOnALevelWithAKeptBestWatchesItAndATapStillPlaysIt) {
    const auto run = [](int frames, const std::function<void(engine::Input&)>& feed = nullptr) {
        for (int i = 0; i < frames; ++i) {
            engine::Input& input = engine::Input::current();
            input.beginFrame();
            if (feed && i == 0) feed(input);
            engine::Engine::loop().frame(1.0 / 60.0);
        }
    };
    const auto untilScene = [&](const std::string& name) {
        for (int i = 0; i < 600 && sceneName() != name; ++i) run(1);
        return sceneName() == name;
    };
    object("Canvas/MenuButton")->getComponent<engine::Button>()->click();
    ASSERT_TRUE(untilScene("Main"));
    run(120);  // the carousel settles on the kept best's world
    const std::string first = "Canvas/Scroll-Snap/Theme 1/Level 1", second = "Canvas/Scroll-Snap/Theme 1/Level 2";
    ASSERT_TRUE(object(first) && object(second));
    EXPECT_TRUE(object(first + "/Watch Mark")->activeInHierarchy()) << "Level 1 has a kept best";
    EXPECT_FALSE(object(second + "/Watch Mark")->activeSelf()) << "Level 2 has none";
    const glm::vec2 at = engine::RectTransform::rectOf(*object(first)).center();

    // Held: the watch of the kept play, from its start, on its records.
    watchFrom = lines.size();
    run(1, [&](engine::Input& in) { in.press(at, 4); });
    run(40);
    run(1, [&](engine::Input& in) { in.release(at, 4); });
    EXPECT_EQ(sceneName(), "Main") << "a hold does not open the level";
    ASSERT_TRUE(session->takeWatchRequest());
    EXPECT_EQ(sceneName(), "Game");
    EXPECT_TRUE(object("WatchControls/Pause") && object("WatchControls/Speed") && object("WatchControls/Leave"));
    EXPECT_FALSE(pressOn("Pause"));
    EXPECT_TRUE(pressOn("Pause"));
    EXPECT_TRUE(pressOn("Speed"));
    for (int frames = 0; session->watching() && frames < 100000; ++frames) idle();
    EXPECT_FALSE(session->watching());
    ASSERT_EQ(sceneName(), "Main");
    std::size_t original = 0;
    while (original < played.size() && played[original].find("\"event\":\"scene\"") == std::string::npos) ++original;
    std::size_t watched = watchFrom;
    while (watched < lines.size() && lines[watched].find("\"name\":\"Game\"") == std::string::npos) ++watched;
    EXPECT_EQ(playOf(lines, watched), playOf(played, original));
    EXPECT_EQ(slurp(dir / "p.txt"), records);

    // Tapped: the level opens, and nothing is watched.
    run(120);
    const glm::vec2 again = engine::RectTransform::rectOf(*object(first)).center();
    run(1, [&](engine::Input& in) {
        in.press(again, 5);
        in.release(again, 5);
    });
    EXPECT_FALSE(session->takeWatchRequest());
    EXPECT_TRUE(untilScene("Game"));
    EXPECT_FALSE(object("WatchControls"));
}

}  // namespace
}  // namespace huedrop::app
