#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace huedrop {

/// What the results card tells beyond the stars of the best score: a title
/// that fits this play, its score and the best, what the next star needs, a
/// "new best" moment, a fanfare as big as the stars (its own for a new best) or
/// a losing jingle, and the lit stars landing one by one
/// with a ding; the world played in; and an endless play's row without the
/// next-level button, which it never offers. It only draws and sounds: which
/// stars are lit and where the buttons lead stay the results controller's.
class ResultsCard : public engine::Behaviour {
public:
    // Scene settings.
    engine::Handle<engine::Text> title;         // finite: how this play went
    engine::Handle<engine::Text> scores;        // finite: this play and the best
    engine::Handle<engine::Text> nextStar;      // finite: what the next star needs
    engine::Handle<engine::GameObject> stars;   // the three lit-star icons
    engine::Handle<engine::GameObject> newBest; // shown when the play beat the best stored before it
    engine::Handle<engine::Text> world;         // the world the level belongs to
    /// The row of round buttons, left to right; an endless play's shows the first two, centred.
    engine::Handle<engine::GameObject> menuButton, restartButton, nextButton;
    engine::Handle<engine::AudioSource> starAudio;
    engine::Handle<engine::AudioSource> winAudio;
    engine::Handle<engine::AudioSource> loseAudio;
    /// The fanfare winAudio plays: for a count of stars (1 to 3), or for a new best (none keeps winAudio's clip).
    std::function<engine::AudioClipRef(int stars, bool newBest)> fanfareFor;
    std::optional<int> bestBeforePlay;  // the best stored when the play began, when known
    float jingleAt = 0.25f;             // seconds after the screen opens
    float firstStarAt = 0.6f;
    float starInterval = 0.35f;
    float popSeconds = 0.3f;

    /// Works out the texts from the level parameters and the stored best.
    void start() override;
    /// Runs the jingle, the stars' landing and the new-best pulse.
    void update() override;

    /// True when the play beat a best stored before it began.
    bool beatBest() const { return beatBest_; }
    /// True once every lit star has landed.
    bool revealed() const { return landed_ >= int(lit_.size()); }

    /// The title for a play that earned this many stars.
    static std::string titleFor(int stars);

private:
    void leaveOutNext();

    struct Star {
        engine::GameObject* icon;
        float width, height;  // the size the scene gave it, where the pop ends
    };
    void showStar(const Star& star, float progress);

    bool active_ = false;
    bool infinite_ = false;
    int playStars_ = 0;
    bool beatBest_ = false;
    bool jinglePlayed_ = false;
    float elapsed_ = 0;
    int landed_ = 0;
    int dinged_ = 0;
    std::vector<Star> lit_;
    engine::Text* newBestText_ = nullptr;  // on newBest, which lives as long as this card
    float newBestSize_ = 0;
};

}  // namespace huedrop
