#include "scenes/Scenes.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "scenes/Art.h"
#include "scenes/CoverBuilder.h"
#include "scenes/LevelGrid.h"
#include "scenes/MenuExtras.h"
#include "scenes/SettingsPanel.h"
#include "scenes/StatsPanel.h"
#include "scenes/TurnCardBuilder.h"
#include "scenes/UiBuilder.h"
#include "screens/DailyCard.h"
#include "screens/MainController.h"
#include "screens/MenuFeedback.h"
#include "screens/MenuMusic.h"
#include "screens/SceneLookup.h"

#include <string>

namespace huedrop {

void buildMainScene(engine::Scene& scene) {
    using ui::Place;
    // The controller comes first, so its set-up (which mends a damaged theme
    // record) runs before the GameManager paints the cover from that record.
    engine::GameObject& canvas = ui::canvas(scene, "Canvas");
    MainController& menu = canvas.addComponent<MainController>();
    const auto controller = handleOf(menu);

    engine::GameObject& feedbackObject = scene.createObject("MenuFeedback");
    auto& feedback = feedbackObject.addComponent<MenuFeedback>();
    const auto feedbackHandle = handleOf(feedback);

    engine::GameObject& bg = ui::image(canvas, "BG", Place::fill(), art::background(0));
    for (int k = 0; k < 4; ++k) ui::decoration(bg, "Decoration " + std::to_string(k + 1), art::decoration(k));
    // Clear until the first panel change fades the previous background out through it.
    engine::GameObject& bgt = ui::image(canvas, "BGT", Place::fill(), art::background(0), engine::Color::clear());
    buildBackgroundBlend(canvas, bg, bgt);

    // One plate under the name and the star total keeps them readable on the lightest theme.
    engine::GameObject& header =
        ui::image(canvas, "Header", Place::at(0.5f, 0.0f, {0.0f, 120.0f}, {340.0f, 164.0f}), art::icon(art::Icon::Panel), art::labelPlate);
    header.requireComponent<engine::Image>().raycastTarget = false;
    ui::label(canvas, "Title", Place::at(0.5f, 0.0f, {0.0f, 84.0f}, {320.0f, 80.0f}), "<b>HUEDROP</b>", 60.0f);
    // The star and the number are one line, centred together whatever the number's width.
    engine::GameObject& total = ui::element(canvas, "Star Total", Place::at(0.5f, 0.0f, {0.0f, 164.0f}, {300.0f, 56.0f}));
    engine::GameObject& stars = ui::label(total, "starsText", Place::fill(), "", 40.0f);
    stars.requireComponent<engine::Text>().leadingIcon = art::icon(art::Icon::StarLit);
    menu.starsText = handleOf(stars.requireComponent<engine::Text>());

    engine::GameObject& sound = ui::button(canvas, "Sound", Place::at(1.0f, 0.0f, {-56.0f, 56.0f}, {72.0f, 72.0f}),
                                           art::icon(art::Icon::Button), [controller] {
                                               if (MainController* m = controller.get()) m->toggleMusic();
                                           });
    ui::image(sound, "Music On", Place::at(0.5f, 0.5f, {0.0f, 0.0f}, {48.0f, 48.0f}), art::icon(art::Icon::MusicOn));
    ui::image(sound, "Music Off", Place::at(0.5f, 0.5f, {0.0f, 0.0f}, {48.0f, 48.0f}), art::icon(art::Icon::MusicOff))
        .setActive(false);

    engine::GameObject& gear = ui::button(canvas, "SettingsButton", Place::at(0.0f, 0.0f, {56.0f, 56.0f}, {72.0f, 72.0f}),
                                          art::icon(art::Icon::Button), [controller] {
                                              if (MainController* m = controller.get()) m->openSettings();
                                          });
    ui::image(gear, "Icon", Place::at(0.5f, 0.5f, {0.0f, 0.0f}, {48.0f, 48.0f}), art::icon(art::Icon::Gear));

    engine::GameObject& carousel = ui::element(canvas, "Scroll-Snap", Place::band(0.22f, 0.94f));
    auto& snap = carousel.addComponent<engine::ScrollSnap>();
    snap.onPanelChanged = [controller] {
        if (MainController* m = controller.get()) m->onPanelChanged();
    };
    for (int g = 0; g < int(GameManager::LEVELS.size()); ++g) buildThemePanel(carousel, g, controller, feedbackHandle);
    feedback.carousel = handleOf(snap);
    // Under the worlds, on every page: the day's play with its countdown, and the statistics.
    engine::GameObject& daily = ui::button(canvas, "DailyButton", Place::at(0.5f, 1.0f, {-61.0f, -192.0f}, {330.0f, 80.0f}),
                                           art::icon(art::Icon::Button), [controller] {
                                               if (MainController* m = controller.get()) m->loadDaily();
                                           });
    ui::label(daily, "Label", Place::at(0.5f, 0.0f, {0.0f, 21.0f}, {320.0f, 36.0f}), "<b>DAILY CHALLENGE</b>", 28.0f);
    engine::GameObject& status =
        ui::label(daily, "Status", Place::at(0.5f, 0.0f, {0.0f, 59.0f}, {320.0f, 38.0f}), "", 30.0f);
    daily.addComponent<DailyCard>().status = handleOf(status.requireComponent<engine::Text>());
    engine::GameObject& statsButton = ui::button(canvas, "StatsButton", Place::at(0.5f, 1.0f, {171.0f, -192.0f}, {110.0f, 80.0f}),
                                                 art::icon(art::Icon::Button), [controller] {
                                                     if (MainController* m = controller.get()) m->openStatistics();
                                                 });
    ui::label(statsButton, "Label", Place::fill(4.0f), "<b>STATS</b>", 28.0f);
    engine::GameObject& hint = ui::image(canvas, "Swipe Hint", Place::at(0.5f, 1.0f, {0.0f, -34.0f}, {360.0f, 40.0f}),
                                         art::icon(art::Icon::Panel), art::labelPlate);
    hint.requireComponent<engine::Image>().raycastTarget = false;
    // Clear of the plate's rounded ends, where the text is drawn larger than the layout.
    engine::GameObject& hintText =
        ui::label(hint, "Text", Place::at(0.5f, 0.5f, {0.0f, 0.0f}, {336.0f, 40.0f}),
                  MenuFeedback::swipeHintFor(engine::Input::current().touchInUse()), 18.0f, engine::TextAlign::Center,
                  engine::Color::rgb255(226, 230, 242));
    feedback.swipeHint = hint.handle();
    feedback.swipeHintText = handleOf(hintText.requireComponent<engine::Text>());
    buildPageDots(canvas, feedback, int(GameManager::LEVELS.size()));
    buildToast(canvas, feedback);

    // Whatever the theme behind them, every card's outline stands out from it.
    for (engine::GameObject* card : {&header, &sound, &gear, &daily, &statsButton, &hint})
        menu.cardEdges.push_back({handleOf(ui::edge(*card)), -1});

    GameManager& manager = buildGameManager(scene);
    ui::eventSystem(scene);
    menu.clickAudio = handleOf(ui::clickSound(scene, "clickAudio"));

    SettingsController& settings = buildSettingsPanel(scene);
    // The panel's music switch is the menu's own button, so that both show the one record.
    settings.toggleMusic = [controller] {
        if (MainController* m = controller.get()) m->toggleMusic();
    };
    // The menu counts stars and opens levels when it opens: after a reset it opens afresh.
    const auto managerHandle = handleOf(manager);
    settings.onProgressReset = [managerHandle] {
        if (GameManager* g = managerHandle.get()) g->LoadLevel("Main");
    };
    menu.settings = handleOf(settings);
    menu.statistics = handleOf(buildStatsPanel(scene));

    engine::GameObject& musicObject = scene.createObject("MenuMusic");
    auto& track = musicObject.addComponent<engine::AudioSource>();
    track.kind = engine::AudioSource::Kind::Music;
    track.loop = true;
    track.volume = art::musicVolume;
    track.fadeInSeconds = 1.0f;
    auto& menuMusic = musicObject.addComponent<MenuMusic>();
    menuMusic.music = handleOf(track);
    menuMusic.gameManager = handleOf(manager);
    menuMusic.clipIfReady = [] { return art::soundIfReady(art::Sound::MenuMusic); };

    feedback.pageAudio = handleOf(ui::sound(scene, "pageAudio", art::Sound::Page, &feedbackObject));
    feedback.lockedAudio = handleOf(ui::sound(scene, "lockedAudio", art::Sound::Locked, &feedbackObject));
    buildTurnCard(scene);
}

}  // namespace huedrop
