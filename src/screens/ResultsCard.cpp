/*
 * Works out once what the finished play earned, then plays it back against a single clock. start()
 * sets `active_` only when the level and score can be read, and until then update() does nothing.
 * It also collects the star icons that are already active, so they must be lit before it runs.
 * From there `elapsed_` alone decides when the jingle sounds, how far each star has come and where
 * the new-best pulse stands.
 */
#include "screens/ResultsCard.h"

#include "engine/core/Parse.h"
#include "engine/prefs/PrefStore.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/GameManager.h"
#include "shell/LevelCatalogue.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace huedrop {

namespace {
// Overshoots a little past 1 before settling: the star lands with a bounce.
float easeOutBack(float t) {
    // At t = 0 this gives 1 - 2.7 + 1.7 = 0 and at t = 1 exactly 1; in between it peaks near 1.1
    // at about t = 0.58.
    const float c = 1.7f;
    const float u = t - 1.0f;
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}
}  // namespace

std::string ResultsCard::titleFor(int stars) {
    switch (stars) {
    case 0: return "<b>NO STARS THIS TIME</b>";
    case 1: return "<b>NICE!</b>";
    case 2: return "<b>GREAT!</b>";
    default: return "<b>PERFECT!</b>";
    }
}

void ResultsCard::start() {
    // Hidden before the early returns, so a card without a readable play does not show the mark.
    if (newBest) newBest->setActive(false);
    const auto& parameters = GameManager::levelParameters;
    if (!parameters || !parameters->count("level") || !parameters->count("score")) return;
    const std::string level = parameters->at("level");
    // Has to pass before the id is split into group and index below.
    if (!LevelCatalogue::isLevelId(level)) return;
    int score = 0;
    try {
        score = engine::parseInt(parameters->at("score"));
    } catch (const std::invalid_argument&) {
        return;  // the controller sends the player to the menu
    }
    active_ = true;
    const auto [group, index] = LevelCatalogue::indices(level);
    // With no best stored, this play's own score stands in as the best.
    const int best = engine::Prefs::getInt(level, score);
    infinite_ = index == 10;
    if (world) world->text = "WORLD " + std::to_string(group + 1);
    if (infinite_) leaveOutNext();
    // A first play has nothing to beat: every score would be a "best".
    beatBest_ = bestBeforePlay && *bestBeforePlay > 0 && score > *bestBeforePlay;
    if (newBest) {
        newBest->setActive(beatBest_);
        if (auto* text = newBest->getComponent<engine::Text>()) {
            newBestText_ = text;
            // The scene's size is kept because the pulse rewrites fontSize each frame; scaling the
            // current value instead would let the changes pile up.
            newBestSize_ = text->fontSize;
        }
    }

    if (!infinite_) {
        // The title goes by this play's stars, but the next-star hint goes by the best score, so a
        // weak replay does not ask for a star already held.
        playStars_ = LevelCatalogue::starsFor(group, index, score);
        const int bestStars = LevelCatalogue::starsFor(group, index, best);
        if (title) title->text = titleFor(playStars_);
        if (scores) scores->text = "Breaks <b>" + std::to_string(score) + "</b>     Best <b>" + std::to_string(best) + "</b>";
        if (nextStar) {
            if (bestStars < LevelCatalogue::maxStars) {
                // Relies on the star columns standing in a row: with one star held, Star1 + 1 is
                // the threshold of the second. The check above keeps the column from running past
                // the last star.
                const auto column = LevelCatalogue::Column(LevelCatalogue::Star1 + bestStars);
                const int needed = LevelCatalogue::cell(group, index, column);
                nextStar->text = "Next star at <b>" + std::to_string(needed) + "</b> break" + (needed == 1 ? "" : "s");
            } else {
                nextStar->text = "";
            }
        }
    }

    if (stars) {
        for (int k = 0; k < stars->childCount(); ++k) {
            engine::GameObject& icon = stars->child(k);
            if (!icon.activeSelf()) continue;
            const auto& rect = icon.requireComponent<engine::RectTransform>();
            // The size must be saved before showStar() changes it. At progress 0 the star is fully
            // transparent, so it stays unseen until its turn.
            lit_.push_back({&icon, rect.sizeDelta.x, rect.sizeDelta.y});
            showStar(lit_.back(), 0.0f);
        }
    }
}

void ResultsCard::leaveOutNext() {
    if (!nextButton || !menuButton || !restartButton) return;
    // A button that can never be pressed there says nothing; the two left close up round the middle.
    nextButton->setActive(false);
    // Half the gap between restart and next: with buttons at -100, 0 and 100 the shift is 50,
    // leaving the two at -50 and 50, centred where the three were.
    const float next = nextButton->requireComponent<engine::RectTransform>().anchoredPosition.x;
    auto& restart = restartButton->requireComponent<engine::RectTransform>();
    const float shift = (next - restart.anchoredPosition.x) / 2.0f;
    restart.anchoredPosition.x += shift;
    menuButton->requireComponent<engine::RectTransform>().anchoredPosition.x += shift;
}

void ResultsCard::showStar(const Star& star, float progress) {
    auto& rect = star.icon->requireComponent<engine::RectTransform>();
    auto& image = star.icon->requireComponent<engine::Image>();
    const float p = std::clamp(progress, 0.0f, 1.0f);
    // In from a little larger than its slot, fading up as it comes down.
    const float scale = p >= 1.0f ? 1.0f : 1.6f - 0.6f * easeOutBack(p);
    // Scaled from the saved size, not the current one. The overshoot takes the star from 1.6 down
    // to about 0.94 of its slot before it settles at 1.
    rect.sizeDelta = {star.width * scale, star.height * scale};
    // Fully opaque from 0.4 of the way on.
    image.color.a = std::min(1.0f, p * 2.5f);
}

void ResultsCard::update() {
    if (!active_) return;
    // Unscaled time, so the card keeps moving even if the game's time scale is zero.
    elapsed_ += float(engine::Time::unscaledDeltaTime());
    if (!jinglePlayed_ && elapsed_ >= jingleAt) {
        jinglePlayed_ = true;
        // An endless play has no star count, so beating the earlier best is what counts as a win.
        const bool won = infinite_ ? beatBest_ : playStars_ > 0;
        engine::Handle<engine::AudioSource>& jingle = won ? winAudio : loseAudio;
        // The clip is swapped before play() below; when no fanfare comes back, the clip already
        // there is used.
        if (won && winAudio && fanfareFor)
            if (engine::AudioClipRef clip = fanfareFor(playStars_, beatBest_)) winAudio->clip = std::move(clip);
        if (jingle) jingle->play();
    }
    // Star k starts at firstStarAt + k * starInterval: with the default timings 0.6, 0.95 and 1.3
    // seconds. Landed stars are skipped, and the first one not yet due ends the loop, as later
    // ones start later still.
    for (int k = landed_; k < int(lit_.size()); ++k) {
        const float since = elapsed_ - (firstStarAt + float(k) * starInterval);
        if (since < 0) break;
        // A star is drawn over many frames but may ding only on its first, which this counter
        // remembers.
        if (k >= dinged_) {
            dinged_ = k + 1;
            if (starAudio) starAudio->play();
        }
        showStar(lit_[std::size_t(k)], since / popSeconds);
        // Counted as landed only after it was drawn with progress clamped to 1, so it rests at its
        // exact size.
        if (since >= popSeconds) landed_ = k + 1;
    }
    // The size swings 6 percent either way, about once every 1.26 seconds.
    if (beatBest_ && newBestText_) {
        // A slow breath, so the eye finds it.
        newBestText_->fontSize = newBestSize_ * (1.0f + 0.06f * std::sin(elapsed_ * 5.0f));
    }
}

}  // namespace huedrop
