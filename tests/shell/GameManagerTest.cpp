/*
 * Drives a GameManager inside a small hand-built scene and checks its scene changes, parameter
 * set, theme and reward line. buildManagerScene is loaded directly and also registered as "Game"
 * and "Main", so LoadLevel finds the same object tree on either side of a change. The parameter
 * set and the theme are static members that outlive a scene, so the fixture resets them before and
 * after a test. The accessors look the manager and the cover up through the active scene at each
 * call, so no reference has to survive a change.
 */
#include "support/engine/EngineFixture.h"
#include "support/engine/LogCapture.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Animator.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "shell/GameManager.h"

#include <algorithm>
#include <memory>

namespace huedrop {
namespace {

using engine::GameObject;
using engine::Scene;

/// A scene with a GameManager as the game's scenes have it: the cover with its
/// animator, a background per theme, and two other children.
void buildManagerScene(Scene& s) {
    GameObject& root = s.createObject("GameManager");
    auto& manager = root.addComponent<GameManager>();
    GameObject& cover = s.createObject("crossFade", &root);
    // Starts grey and half transparent, so a test that finds the cover opaque white knows the
    // manager painted it.
    s.createObject("image", &cover).addComponent<engine::Image>().color = {0.2f, 0.2f, 0.2f, 0.5f};
    // The object expression is evaluated before the argument of the call, so getComponent already
    // finds the Animator that addComponent has just made.
    manager.transition = cover.addComponent<engine::Animator>().handleAs(cover.getComponent<engine::Animator>());
    manager.crossFade = cover.handle();
    s.createObject("other", &root);
    // The inner createObject runs first and puts "wrapper" under the root as child 2; the second
    // "crossFade" hangs below it, one level deeper than the real cover.
    s.createObject("crossFade", &s.createObject("wrapper", &root)) ;
    for (int i = 0; i < 5; ++i) {
        auto sprite = std::make_shared<engine::Sprite>();
        // The index in the name lets a test tell which background the cover took: theme 2 must
        // show "bg2".
        sprite->name = "bg" + std::to_string(i);
        manager.backgrounds[std::size_t(i)] = sprite;
    }
}

class GameManagerTest : public engine::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameManager::levelParameters.reset();
        GameManager::theme = 0;
        engine::SceneManager::current().registerScene("Game", buildManagerScene);
        engine::SceneManager::current().registerScene("Main", buildManagerScene);
    }
    void TearDown() override {
        GameManager::levelParameters.reset();
        GameManager::theme = 0;
        EngineFixture::TearDown();
    }
    GameManager& manager() { return scene().require("GameManager").requireComponent<GameManager>(); }
    Scene& scene() { return *engine::SceneManager::current().activeScene(); }
    engine::Image& coverImage() { return scene().findPath("GameManager/crossFade/image")->requireComponent<engine::Image>(); }
};

TEST_F(GameManagerTest, SetUpKeepsOnlyTheTransitionChildActiveEvenAgainstANamesake) {
    loadScene(buildManagerScene);
    GameObject& root = scene().require("GameManager");
    // Child numbers follow the order of creation in buildManagerScene: 0 is the cover, 1 is
    // "other", 2 is "wrapper".
    EXPECT_TRUE(root.child(0).activeSelf()) << "the transition object is left as it was";
    EXPECT_FALSE(root.child(1).activeSelf());
    EXPECT_FALSE(root.child(2).activeSelf()) << "the wrapper differs by name";
    EXPECT_TRUE(root.child(2).child(0).activeSelf()) << "a grandchild sharing the name is not a child of GameManager";
}

TEST_F(GameManagerTest, TheStoredThemePaintsTheCoverOpaqueWhiteAtSetUpAndAtEveryLoad) {
    // Stored before the load, because the theme is read while the scene sets itself up.
    engine::Prefs::setInt("theme", 2);
    loadScene(buildManagerScene);
    EXPECT_EQ(GameManager::theme, 2);
    EXPECT_EQ(coverImage().sprite->name, "bg2");
    EXPECT_EQ(coverImage().color, (engine::Color{1, 1, 1, 1}));
    // The cover is spoiled and the record changed, so the checks below hold only if LoadLevel
    // reads the record and paints again. No frame is stepped in between, so this has to happen
    // within the call.
    coverImage().color = {0, 0, 0, 0};
    engine::Prefs::setInt("theme", 3);
    manager().LoadLevel("Main");
    EXPECT_EQ(coverImage().sprite->name, "bg3");
    EXPECT_EQ(coverImage().color, (engine::Color{1, 1, 1, 1}));
}

TEST_F(GameManagerTest, AChangeLoadsOneSecondOfGameTimeLaterAfterTheStartTrigger) {
    // Loaded under the name "Main" so that the scene's name shows whether the change to "Game" has
    // happened.
    loadScene(buildManagerScene, "Main");
    manager().LoadLevel("Game", GameManager::buildLevelParameters("0003"));
    EXPECT_EQ(scene().require("crossFade").requireComponent<engine::Animator>().triggersSet(),
              std::vector<std::string>{"Start"});
    EXPECT_EQ(GameManager::levelParameters->at("level"), "0003") << "the set is current at once";
    // At time scale 0 frames still run but game time stands still. A wait counted in frames or
    // real time would end within these 200 frames.
    engine::Time::setTimeScale(0);
    frames(200);
    EXPECT_EQ(scene().name(), "Main") << "the cross-fade waits in game time";
    engine::Time::setTimeScale(1);
    // The paused frames count for nothing: after 59 running frames the change is still due, and
    // the 60th completes the second.
    frames(59);
    EXPECT_EQ(scene().name(), "Main");
    frame();
    EXPECT_EQ(scene().name(), "Game");
}

TEST_F(GameManagerTest, AChangeWithoutASetKeepsTheFinishedPlaysSetWithItsScore) {
    loadScene(buildManagerScene, "Game");
    GameManager::levelParameters = GameManager::buildLevelParameters("0102");
    // Asserted, because the later check for "4" would mean nothing if the score had not been
    // stored.
    ASSERT_TRUE(manager().setParam("score", "4"));
    manager().LoadLevel("Main");
    // One frame more than the 60 that the wait takes, so the new scene is active when the set is
    // read.
    frames(61);
    ASSERT_EQ(scene().name(), "Main");
    EXPECT_EQ(manager().getParam("score"), "4");
    EXPECT_EQ(manager().getParam("level"), "0102");
}

TEST_F(GameManagerTest, ParametersWithoutASetAndTwiceAddedKeys) {
    loadScene(buildManagerScene);
    EXPECT_EQ(manager().getParam("level"), "");
    EXPECT_EQ(manager().getParams(), nullptr) << "reading does not create a set";
    EXPECT_TRUE(manager().setParam("score", "3"));
    ASSERT_NE(manager().getParams(), nullptr);
    EXPECT_EQ(*manager().getParams(), (ParamSet{{"score", "3"}}));
    {
        // The capture lives only in this block. The next block opens its own, so its count of
        // lines does not include the message about the key added twice.
        engine::test::LogCapture log;
        EXPECT_FALSE(manager().setParam("score", "9"));
        EXPECT_NE(log.err().find("score"), std::string::npos) << log.err();
    }
    EXPECT_EQ(manager().getParam("score"), "3") << "the entry is left unchanged";
    {
        // A key the set lacks reads as no set at all would, and is said once, by its name.
        engine::test::LogCapture log;
        EXPECT_EQ(manager().getParam("countdown"), "");
        EXPECT_NE(log.err().find("no \"countdown\""), std::string::npos) << log.err();
        EXPECT_EQ(std::count(log.err().begin(), log.err().end(), '\n'), 1) << log.err();
    }
}

TEST_F(GameManagerTest, AStoredThemeOutsideTheThemesIsMendedToTheFirstAndSaidInWords) {
    // 4 has a background sprite in this scene but no group, so no theme either.
    for (int damaged : {7, -1, 4, 2147483647}) {
        SCOPED_TRACE(damaged);
        // Each pass loads with the valid theme 1 and damages the record afterwards. The bad value
        // is thus first met by updateBackground, and the theme has to move from 1 to 0 for the
        // check to hold.
        engine::Prefs::setInt("theme", 1);
        loadScene(buildManagerScene);
        engine::Prefs::setInt("theme", damaged);
        std::vector<std::string> errors;
        // The observer refers to a vector that is local to this pass, so it must be taken off
        // before the pass ends.
        engine::Log::setErrorObserver([&](const std::string& e) { errors.push_back(e); });
        engine::Log::setQuiet(true);
        manager().updateBackground();
        engine::Log::setQuiet(false);
        engine::Log::setErrorObserver(nullptr);
        EXPECT_EQ(GameManager::theme, 0);
        EXPECT_EQ(coverImage().sprite->name, "bg0");
        // The fallback -5 differs from the expected 0, so a record that was deleted instead of
        // rewritten would fail here.
        EXPECT_EQ(engine::Prefs::getInt("theme", -5), 0) << "the record is mended";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "GameManager: the stored theme " + std::to_string(damaged) +
                                 " is not one of the themes 0 to 3; theme 0 is used and stored");
        manager().updateBackground();
        EXPECT_EQ(errors.size(), 1u) << "said once: the mended record reads well";
    }
}

TEST_F(GameManagerTest, TheRewardIsTheLogLine) {
    loadScene(buildManagerScene);
    // The same message is watched in two ways: the observer receives the line without its end,
    // while the captured output includes the newline.
    std::vector<std::string> lines;
    engine::Log::setLineObserver([&](const std::string& l) { lines.push_back(l); });
    {
        engine::test::LogCapture log;
        manager().displayRewardedVideo();
        EXPECT_EQ(log.out(), "Reward player\n");
    }
    engine::Log::setLineObserver(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"Reward player"});
}

}  // namespace
}  // namespace huedrop
