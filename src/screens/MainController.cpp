/*
 * Sets up the menu once in start() and then keeps the background, the card rims and the stored
 * choices in step with the player. start() fills `unlocked` and `stars` in one pass over the
 * levels, and tint() and so the painting depend on that table. When the carousel changes panel,
 * onPanelChanged() puts the target theme on the background, lays a cover picture over it and
 * raises `transition`. update() then thins the cover frame by frame and drops the flag. Playing a
 * level, the daily or a kept replay ends in a request made elsewhere, so no game state is held
 * here.
 */
#include "screens/MainController.h"

#include "engine/core/Application.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/app/Watching.h"
#include "engine/prefs/BestReplays.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/time/CalendarClock.h"
#include "screens/SceneLookup.h"
#include "shell/DailyChallenge.h"
#include "shell/FirstPlay.h"
#include "shell/LevelCatalogue.h"
#include "shell/RecordKeys.h"
#include "shell/Settings.h"
#include "shell/ThemeRecord.h"

#include <algorithm>
#include <string>

namespace huedrop {

void MainController::start() {
    engine::Scene& scene = gameObject().scene();
    gameManager = handleOf(scene.require("GameManager").requireComponent<GameManager>());
    scrollSnap = handleOf(scene.require("Scroll-Snap").requireComponent<engine::ScrollSnap>());
    sound = scene.require("Sound").handle();
    background = scene.require("BG").handle();
    backgroundTransition = scene.require("BGT").handle();

    gameObject().requireComponent<engine::Canvas>().planeDistance = 1.0f;
    // Before any best is read: the stars and open levels below are those of a fresh start.
    Settings::completePendingReset();

    updateBlocks();

    // The bound is the smaller of the panel count and the picture count, because the theme is used
    // as an index into both.
    theme = ThemeRecord::read(theme, std::min(scrollSnap->panelCount(), int(gameManager->backgrounds.size())), "MainController");
    music = engine::Prefs::getInt(RecordKeys::music, music);

    updateMusicIcon();
    scrollSnap->goToPanel(theme);
    // Both images start with the same picture, so there is nothing to fade when the menu opens.
    background->requireComponent<engine::Image>().sprite = backgroundOf(theme);
    backgroundTransition->requireComponent<engine::Image>().sprite = backgroundOf(theme);

    const LevelTable& levels = GameManager::LEVELS;
    const int groups = int(levels.size());
    // The first group's length stands for all groups, and its last slot is treated apart below.
    const int perGroup = int(levels[0].size());
    highscores.assign(std::size_t(groups), 0);
    // The extra entry lets tint() answer for one panel past the last group: it reads as locked and
    // dark, where at() would otherwise throw.
    unlocked.assign(std::size_t(groups) + 1, false);

    // `stars` is a running total, so groups and levels must be visited in order. With 7 stars
    // earned so far and a group whose first level needs 10, the group stays shut and its overlay
    // shows 7 of 10.
    for (int g = 0; g < groups; ++g) {
        engine::GameObject& panel = scene.require("Theme " + std::to_string(g + 1));
        for (int j = 0; j < perGroup; ++j) {
            engine::GameObject& button = requireChild(panel, "Level " + std::to_string(j + 1));
            // Tested before this level's own stars are added: only earlier levels open it.
            const int needed = LevelCatalogue::cell(g, j, LevelCatalogue::StarsToUnlock);
            if (j == 0 && g > 0 && stars < needed) showProgress(requireChild(panel, "Unlock"), stars, needed);
            if (stars >= needed) {
                if (j == 0) {
                    if (g > 0) requireChild(panel, "Unlock").setActive(false);
                    // A group counts as open by its first level alone; tint() uses this to choose
                    // full or dimmed colour.
                    unlocked.at(std::size_t(g)) = true;
                }
                // Only opening is done here. A level short of stars keeps whatever state the scene
                // gave its canvas group.
                auto& group = button.requireComponent<engine::CanvasGroup>();
                group.alpha = 1.0f;
                group.interactable = true;
                group.blocksRaycasts = true;
                // Only a level with a kept best takes a held press: any other opens on a slow tap as ever.
                const std::string id = LevelCatalogue::levelId(g, j);
                const std::filesystem::path records = engine::PrefStore::current().path();
                if (!records.empty() && engine::BestReplays(engine::BestReplays::beside(records)).has(id)) {
                    requireChild(button, "Watch Mark").setActive(true);
                    // The button keeps a handle and its own copy of the id instead of a bare
                    // `this`, so a hold that fires after the menu is gone finds null and does
                    // nothing.
                    const auto self = handleOf(*this);
                    button.requireComponent<engine::Button>().onHold = [self, id] {
                        if (MainController* menu = self.get()) menu->watchBest(id);
                    };
                }
            }
            // The last level of a group adds no stars; its best is shown as a number further down.
            if (j < perGroup - 1) {
                const int earned = LevelCatalogue::starsFor(g, j, engine::Prefs::getInt(RecordKeys::best(g, j)));
                stars += earned;
                for (int k = 0; k < earned; ++k) requireChild(button, "Stars").child(k).setActive(true);
            }
        }
        highscores.at(std::size_t(g)) = engine::Prefs::getInt(RecordKeys::best(g, perGroup - 1));
        if (highscores.at(std::size_t(g)) > 0) {
            engine::GameObject& label = requireChild(requireChild(panel, "Level " + std::to_string(perGroup)), "Highscore");
            label.setActive(true);
            label.child(0).requireComponent<engine::Text>().text = "<b>" + std::to_string(highscores.at(std::size_t(g))) + "</b>";
            // This child is optional, hence findChild, while the label itself must exist.
            if (engine::GameObject* none = label.parent()->findChild("No Best")) none->setActive(false);
        }
    }
    starsText->text = "<b>" + std::to_string(stars) + "</b>";
    // Has to come after the loop, since the rim colours depend on which groups were found open.
    paintCardEdges();
}

std::optional<std::string> MainController::keptBest(const std::string& level) {
    const std::filesystem::path records = engine::PrefStore::current().path();
    // The key is checked before it reaches the store, so an id that is not valid gives no replay,
    // just as a missing records file does.
    if (records.empty() || !engine::BestReplays::validKey(level)) return std::nullopt;
    return engine::BestReplays(engine::BestReplays::beside(records)).read(level);
}

void MainController::watchBest(const std::string& level) {
    // Read again: another game on the same records may have kept a better one since the menu opened.
    std::optional<std::string> text = keptBest(level);
    // With no replay to show, the press ends here, without a click sound.
    if (!text) return;
    if (clickAudio) clickAudio->play();
    engine::Watching::request(std::move(*text));
}

void MainController::update() {
    if (engine::Input::current().backPressed()) {
        // The `||` stops at the first panel that takes the press, so one back press closes the
        // settings or the statistics, not both, and quits only when neither did.
        const bool closedPanel = (settings && settings->handleBack()) || (statistics && statistics->handleBack());
        // With nowhere to go (a web page opened on its own) the menu stays.
        if (!closedPanel && engine::Application::canQuit()) engine::Application::quit();
    }

    // Another screen shape puts the cards over other rows of the background.
    if (paintedFor_ != glm::ivec2(engine::Screen::width(), engine::Screen::height())) paintCardEdges();

    if (transition) {
        const float t = tint(theme);
        const engine::Color target{t, t, t, 0.0f};
        auto& image = backgroundTransition->requireComponent<engine::Image>();
        // Each frame covers a share of the remaining distance: at 60 frames a second that is 0.05,
        // so alpha goes 1, 0.95, 0.9025 and so on. The cap at 1 keeps a long frame from
        // overshooting.
        image.color = engine::Mathf::lerp(image.color, target, std::min(1.0f, 3.0f * float(engine::Time::deltaTime())));
        // The shrinking steps never quite reach zero, so the fade is cut off here, after about 69
        // frames at that rate. The cover then takes the theme's picture while it is invisible.
        if (image.color.a < 0.03f) {
            image.color = target;
            image.sprite = backgroundOf(theme);
            transition = false;
        }
    }
}

void MainController::onPanelChanged() {
    const int c = scrollSnap->currentPanel();
    auto& cover = backgroundTransition->requireComponent<engine::Image>();
    // The cover goes to full opacity with the current panel's picture, which hides the swap of the
    // background to the target panel below.
    cover.color = {tint(c), tint(c), tint(c), 1.0f};
    cover.sprite = backgroundOf(c);

    // Stored even for a locked group: the theme is only a look.
    theme = scrollSnap->targetPanel();
    engine::Prefs::setInt(RecordKeys::theme, theme);

    auto& image = background->requireComponent<engine::Image>();
    image.color = {tint(theme), tint(theme), tint(theme), 1.0f};
    image.sprite = backgroundOf(theme);
    // Must follow the change of `theme`, which it reads, as does the rim painting after it.
    updateBlocks();
    paintCardEdges(false);
    transition = true;
}

void MainController::loadGame(const std::string& parameters) {
    clickAudio->play();
    ParamSet set = GameManager::buildLevelParameters(parameters);
    FirstPlay::levelOpenedFromMenu(parameters);
    gameManager->LoadLevel("Game", std::move(set));
}

void MainController::toggleMusic() {
    // Any value but 0 goes to 0, so after a press the setting is 0 or 1.
    music = music == 0 ? 1 : 0;
    engine::Prefs::setInt(RecordKeys::music, music);
    updateMusicIcon();
}

void MainController::openSettings() {
    if (settings) settings->open();
}

void MainController::openStatistics() {
    if (statistics) statistics->open();
}

void MainController::loadDaily() {
    clickAudio->play();
    // The day is read at the press, so a menu left open past midnight starts the new day's play.
    gameManager->LoadLevel("Game", DailyChallenge::parameters(engine::CalendarClock::current().today()));
}

void MainController::updateBlocks() {
    engine::GameObject& bg = *background;
    // Child k belongs to theme k; a theme without a child of its own leaves them all hidden.
    for (int k = 0; k < bg.childCount(); ++k) bg.child(k).setActive(k == theme);
}

void MainController::updateMusicIcon() {
    sound->child(0).setActive(music == 1);
    sound->child(1).setActive(music != 1);
}

void MainController::paintCardEdges(bool all) {
    // Only a full paint notes the size. If a partial one did, update() would take the panels' own
    // rims as done for a screen they were not painted for.
    if (all) paintedFor_ = {engine::Screen::width(), engine::Screen::height()};
    const engine::Rect screen = engine::RectTransform::screen();
    // An empty screen would mean dividing by zero below, and before start() has filled `unlocked`
    // tint() would throw.
    if (screen.width <= 0.0f || screen.height <= 0.0f || unlocked.empty()) return;
    const engine::Rect carousel = engine::RectTransform::rectOf(scrollSnap->gameObject());
    for (const CardEdge& edge : cardEdges) {
        // A panel's own rims stay as they are while the screen does: its lock and theme never change.
        if (!edge.image || (edge.panel >= 0 && !all)) continue;
        // A negative panel marks a rim that follows the shown theme instead of belonging to one
        // panel.
        const int panel = edge.panel >= 0 ? edge.panel : theme;
        if (panel >= scrollSnap->gameObject().childCount() || panel >= int(gameManager->backgrounds.size())) continue;
        // A copy, as x may be moved. With the carousel at 0 and a panel waiting at 2000, a card at
        // 2250 is treated as standing at 250.
        engine::Rect r = engine::RectTransform::rectOf(edge.image->gameObject());
        // A panel's cards are seen when the carousel has brought the panel to its place.
        if (edge.panel >= 0) r.x += carousel.x - engine::RectTransform::rectOf(scrollSnap->gameObject().child(panel)).x;
        // The rim's place as fractions of the screen: on one 1000 wide starting at 0, a rim at 250
        // that is 100 wide gives 0.25 and 0.1.
        const glm::vec4 area{(r.x - screen.x) / screen.width, (r.y - screen.y) / screen.height, r.width / screen.width,
                             r.height / screen.height};
        const float t = tint(panel);
        const engine::SpriteRef& picture = backgroundOf(panel);
        if (picture) edge.image->color = CardEdge::over(*picture, {t, t, t, 1.0f}, area);
    }
}

void MainController::showProgress(engine::GameObject& lock, int have, int needed) {
    if (engine::GameObject* line = lock.findChild("Progress"))
        line->requireComponent<engine::Text>().text = "<b>" + std::to_string(have) + " / " + std::to_string(needed) + " \u2605</b>";
}

// A locked group is drawn at a quarter of its brightness. The index is checked, so this must not
// be called before start() has sized the table.
float MainController::tint(int panel) const { return unlocked.at(std::size_t(panel)) ? 1.0f : 0.25f; }

// Returns a reference into the game manager's list, valid only while that list is unchanged; an
// index past its end throws.
const engine::SpriteRef& MainController::backgroundOf(int panel) const {
    return gameManager->backgrounds.at(std::size_t(panel));
}

}  // namespace huedrop
