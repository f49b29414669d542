/*
 * Turns the play's counters into what the player sees, polling them each frame instead of being
 * told of changes. start() reads the level's parameters once and decides whether the play is
 * finite; update() relies on that choice and on the star thresholds read with it. The best's panel
 * and the meter's bar remember what they last showed and are rewritten when it differs, while the
 * banner and the star icons are animated every frame.
 */
#include "play/PlayHud.h"

#include "engine/core/Parse.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/LevelCatalogue.h"

#include <algorithm>
#include <string>

namespace huedrop {

std::pair<int, float> PlayHud::progress(int breaks, const LevelCatalogue::StarThresholds& thresholds) {
    const int reached = LevelCatalogue::starsFor(thresholds, breaks);
    // With all stars reached there is no next threshold, and thresholds[reached] would read past
    // the end.
    if (reached == LevelCatalogue::maxStars) return {reached, 1.0f};
    const int from = reached == 0 ? 0 : thresholds[std::size_t(reached - 1)];
    const int to = thresholds[std::size_t(reached)];
    // With thresholds 10, 20 and 30 and one star reached, 14 breaks give (14 - 10) / (20 - 10) =
    // 0.4. Thresholds that do not rise give 0 instead of a division by zero.
    return {reached, to > from ? std::clamp(float(breaks - from) / float(to - from), 0.0f, 1.0f) : 0.0f};
}

PlayHud::BestShown PlayHud::bestShown(int score, int storedBest) {
    if (storedBest <= 0) return {false, false, 0};
    // Equalling the best does not beat it: against a stored 50, a score of 50 still shows "BEST"
    // and 51 shows as the new one.
    if (score > storedBest) return {true, true, score};
    return {true, false, storedBest};
}

void PlayHud::showBest() {
    ColumnsController* field = columns.get();
    if (!field || !field->infiniteGame) return;
    // The rules' own baseline stays as it is: only what the panel shows moves.
    const BestShown want = bestShown(field->score, field->highscore);
    // bestOnScreen_ starts empty, which equals no value, so the first call always sets the panel.
    if (bestOnScreen_ == want) return;
    bestOnScreen_ = want;
    if (engine::GameObject* panel = field->highscoreUI.get()) panel->setActive(want.shown);
    if (!want.shown) return;
    if (engine::Text* number = field->highscoreText.get()) number->text = std::to_string(want.number);
    if (engine::Text* caption = bestCaption.get()) {
        caption->text = want.beaten ? "<b>NEW BEST!</b>" : "BEST";
        caption->color = want.beaten ? beatenColor : engine::Color::white();
    }
}

void PlayHud::start() {
    // A value of 0 would mean a star reached just now; negative marks it as not reached.
    pop_.fill(-1.0f);
    if (banner) banner->alpha = 0.0f;
    // Leaving here keeps finite_ false, so update() never touches the meter and its unset
    // thresholds.
    if (!columns || !gameManager || !gameManager->getParams()) {
        if (starMeter) starMeter->setActive(false);
        return;
    }
    const std::string level = gameManager->getParam("level");
    finite_ = !columns->infiniteGame;
    if (LevelCatalogue::isLevelId(level)) {
        const auto [group, index] = LevelCatalogue::indices(level);
        if (bannerTitle) bannerTitle->text = finite_ ? "<b>LEVEL " + std::to_string(index + 1) + "</b>" : "<b>ENDLESS</b>";
        if (bannerSubtitle) bannerSubtitle->text = "WORLD " + std::to_string(group + 1);
    }
    if (counterCaption) counterCaption->text = finite_ ? "BLOCKS LEFT" : "SCORE";
    if (starMeter) starMeter->setActive(finite_);
    if (finite_) {
        for (int k = 0; k < LevelCatalogue::maxStars; ++k) thresholds_[std::size_t(k)] = engine::parseInt(gameManager->getParam("star" + std::to_string(k + 1)));
    }
}

void PlayHud::update() {
    showBest();
    const float dt = float(engine::Time::deltaTime());
    if (banner) {
        // On the real clock, and out of sight while paused: the banner is over
        // by the time the overlay closes rather than waiting behind it.
        bannerTime_ += float(engine::Time::unscaledDeltaTime());
        // With the default times the banner is full from 0.25 s to 1.55 s. At 1.8 s it is 0.25 s
        // into the 0.5 s fade, so alpha is 0.5; from 2.05 s on the clamp holds it at 0.
        const float t = bannerTime_;
        float a = 0.0f;
        if (t < bannerIn) a = t / bannerIn;
        else if (t < bannerIn + bannerHold) a = 1.0f;
        else a = 1.0f - (t - bannerIn - bannerHold) / bannerOut;
        banner->alpha = engine::Time::timeScale() == 0 ? 0.0f : std::clamp(a, 0.0f, 1.0f);
    }
    if (!finite_ || !starMeter || !columns) return;

    const int breaks = columns->score;
    const auto [reached, fraction] = progress(breaks, thresholds_);
    for (int k = 0; k < LevelCatalogue::maxStars; ++k) {
        float& since = pop_[std::size_t(k)];
        if (k < reached && since < 0) since = 0.0f;
        if (k >= reached) since = -1.0f;  // an in-place restart starts the meter over
        engine::GameObject* star = starMeter->findChild("Star " + std::to_string(k + 1));
        if (!star) continue;
        star->setActive(since >= 0);
        if (since >= 0) {
            // The swell falls from 1.5 to 1 over 0.3 s: at 0.15 s it is 1.25, which draws a
            // 26-unit star at 32.5.
            since += dt;
            // A quick swell as the star is reached.
            const float swell = since < 0.3f ? 1.0f + 0.5f * (1.0f - since / 0.3f) : 1.0f;
            auto& rect = star->requireComponent<engine::RectTransform>();
            rect.sizeDelta = {starSize * swell, starSize * swell};
        }
    }
    // The bar and caption depend on the breaks alone. shownBreaks_ starts at -1, so a count of 0
    // is drawn on the first frame too.
    if (breaks == shownBreaks_) return;
    shownBreaks_ = breaks;
    if (engine::GameObject* fill = starMeter->findChild("Fill"))
        fill->requireComponent<engine::RectTransform>().sizeDelta.x = fillWidth * fraction;
    if (engine::GameObject* caption = starMeter->findChild("Caption")) {
        auto& text = caption->requireComponent<engine::Text>();
        text.text = reached == LevelCatalogue::maxStars ? "ALL STARS!"
                                 : "BREAKS " + std::to_string(breaks) + " / " + std::to_string(thresholds_[std::size_t(reached)]);
    }
}

}  // namespace huedrop
