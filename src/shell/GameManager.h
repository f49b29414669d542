#pragma once

#include "engine/core/Sprite.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "shell/LevelCatalogue.h"

#include <optional>
#include <string>
#include <vector>

namespace huedrop {

/// Moves the player between scenes with a cross-fade and keeps what outlives a
/// scene: the catalogue, the current level parameter set and the theme read last.
/// Every scene has one, on the object named "GameManager".
class GameManager : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<engine::Animator> transition;    // plays the cover animation; trigger "Start"
    engine::Handle<engine::GameObject> crossFade;   // the cover; child 0 carries a full-screen image
    float transitionTime = 1.0f;
    std::vector<engine::SpriteRef> backgrounds = std::vector<engine::SpriteRef>(5);

    // Static state, shared by all scenes, initialised in this order.
    static inline int theme = 0;
    static inline std::optional<ParamSet> levelParameters;
    static inline const LevelTable& LEVELS = LevelCatalogue::table();

    /// Paints the theme into the cover and deactivates the children other than the transition object.
    void start() override;

    /// Starts a change to the named scene: paints the cover, makes a given set
    /// current, and loads the scene transitionTime seconds of game time later.
    void LoadLevel(const std::string& levelName, std::optional<ParamSet> parameters = std::nullopt);
    /// True once LoadLevel has been called in this scene: the change is under way.
    bool sceneChangeBegun() const { return changeBegun_; }
    /// The entry of the current set; "" when there is none, and with an error line for a key the set lacks.
    std::string getParam(const std::string& paramKey) const;
    /// Adds an entry, creating an empty set first when there is none. A key
    /// already present is refused with an error line and left unchanged (false).
    bool setParam(const std::string& paramKey, const std::string& paramValue);
    /// The current set itself, or nullptr.
    ParamSet* getParams() const;
    /// Reads the stored theme (mended when it is not a theme, see ThemeRecord) and
    /// shows its background in the cover, opaque white.
    void updateBackground();
    void displayRewardedVideo();
    void rewardUser();

    /// A fresh parameter set for a level id (the builders' common step); throws for a bad id.
    static ParamSet buildLevelParameters(const std::string& levelId) { return LevelCatalogue::buildParameters(levelId); }

private:
    bool changeBegun_ = false;
    engine::Routine executeLoad(std::string levelName);
};

}  // namespace huedrop
