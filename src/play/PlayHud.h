#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "play/ColumnsController.h"
#include "shell/GameManager.h"
#include "shell/LevelCatalogue.h"

#include <array>
#include <optional>

namespace huedrop {

/// What the play field shows of the player's progress besides the rules'
/// counter: a star meter fed by the breaks of a finite level (stars reached
/// and how near the next one is), the counter's caption, a short banner
/// naming the level as play starts, and in an endless play the best as it
/// stands: hidden while there is none, the running score once it is beaten.
class PlayHud : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<ColumnsController> columns;
    engine::Handle<GameManager> gameManager;
    engine::Handle<engine::GameObject> starMeter;    // children "Star 1".."Star 3" (lit icons), "Fill", "Caption"
    engine::Handle<engine::Text> counterCaption;     // under the counter: what it counts
    engine::Handle<engine::Text> bestCaption;        // over the best's number on columns->highscoreUI
    engine::Handle<engine::CanvasGroup> banner;      // the level banner's opacity
    engine::Handle<engine::Text> bannerTitle;
    engine::Handle<engine::Text> bannerSubtitle;
    float fillWidth = 120.0f;                        // the meter's bar at full
    float starSize = 26.0f;                          // a meter star's edge
    float bannerIn = 0.25f, bannerHold = 1.3f, bannerOut = 0.5f;
    engine::Color beatenColor = engine::Color::rgb255(255, 214, 90);  // the caption of a best being beaten

    /// Fills in the banner and picks the meter or nothing, by the level.
    void start() override;
    /// Follows the breaks and runs the banner.
    void update() override;

    /// Stars the breaks so far have reached, and the fraction of the way to the next.
    static std::pair<int, float> progress(int breaks, const LevelCatalogue::StarThresholds& thresholds);

    /// What the best's panel of an endless play shows: nothing without a best
    /// to beat, else its caption and number.
    struct BestShown {
        bool shown;
        bool beaten;
        int number;
        friend bool operator==(const BestShown&, const BestShown&) = default;
    };
    /// The panel for a score against the best stored when play began.
    static BestShown bestShown(int score, int storedBest);

private:
    void showBest();

    bool finite_ = false;
    LevelCatalogue::StarThresholds thresholds_{};
    int shownBreaks_ = -1;
    float bannerTime_ = 0;
    std::array<float, LevelCatalogue::maxStars> pop_{};  // seconds since each star was reached; < 0 before
    std::optional<BestShown> bestOnScreen_;
};

}  // namespace huedrop
