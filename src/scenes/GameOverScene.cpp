/*
 * Builds the results screen: a card with two alternative faces, Finite for a level and Infinite
 * for endless play, and the buttons around it. The builder only lays out objects and leaves the
 * changing texts empty; it then hands handles to two components. GameoverController gets the
 * faces, the level and endless numbers and the button actions, while ResultsCard gets the title,
 * star, score and sound parts. Some objects, such as the lit stars and the next button, are held
 * by both, so a change to how one component treats them has to suit the other.
 */
#include "scenes/Scenes.h"

#include "engine/ui/Button.h"
#include "scenes/Art.h"
#include "scenes/CoverBuilder.h"
#include "scenes/UiBuilder.h"
#include "scenes/PlayMemo.h"
#include "scenes/TurnCardBuilder.h"
#include "screens/GameoverController.h"
#include "screens/ResultsCard.h"
#include "screens/SceneLookup.h"
#include "shell/LevelCatalogue.h"

#include <functional>
#include <string>

namespace huedrop {

namespace {

using ui::Place;

// For objects known to carry a Text, such as those ui::label returns; the reference is turned into
// a handle wherever it has to outlive the build.
engine::Text& textOf(engine::GameObject& object) { return object.requireComponent<engine::Text>(); }

// Places a button 150 above the bottom edge, x from the centre; y grows downwards, hence the
// negative offset. The member pointer lets one helper serve the menu, restart and next actions.
engine::GameObject& roundButton(engine::GameObject& parent, const std::string& name, float x, art::Icon icon,
                                engine::Handle<GameoverController> controller, void (GameoverController::*action)()) {
    engine::GameObject& button = ui::button(parent, name, Place::at(0.5f, 1.0f, {x, -150.0f}, {120.0f, 120.0f}),
                                            art::icon(art::Icon::Button), [controller, action] {
                                                // The handle is resolved at each press, so a press
                                                // after the controller is gone does nothing instead
                                                // of calling through a dangling reference.
                                                if (GameoverController* c = controller.get()) (c->*action)();
                                            });
    ui::image(button, "Icon", Place::at(0.5f, 0.5f, {0.0f, 0.0f}, {64.0f, 64.0f}), art::icon(icon));
    return button;
}

}  // namespace

void buildGameOverScene(engine::Scene& scene) {
    engine::GameObject& canvas = ui::canvas(scene, "Canvas");
    // Its own object: leaving for the menu switches the controller off, not the screen.
    GameoverController& results = scene.createObject("GameoverController").addComponent<GameoverController>();
    // Button callbacks outlive this function, so they capture this handle and not the local
    // reference.
    const auto controller = handleOf(results);

    engine::GameObject& background = ui::image(canvas, "Background", Place::fill(), art::background(0));
    // Names count from 1 but themes from 0: "Decoration 1" shows theme 0 and "Decoration 4" theme
    // 3.
    for (int k = 0; k < 4; ++k) ui::decoration(background, "Decoration " + std::to_string(k + 1), art::decoration(k));
    results.Background = background.handle();

    // Opaque: the theme's clouds and moon behind a see-through card read as smudges on it.
    engine::GameObject& card = ui::image(canvas, "Card", Place::at(0.5f, 0.0f, {0.0f, 400.0f}, {460.0f, 460.0f}),
                                         art::icon(art::Icon::Panel), art::cardColor);
    // Which world, over what in it: as the play's banner names them.
    engine::Text& world = textOf(ui::label(card, "World", Place::at(0.5f, 0.0f, {0.0f, 38.0f}, {420.0f, 40.0f}), "", 22.0f,
                                           engine::TextAlign::Center, engine::Color::rgb255(214, 218, 232)));

    // Both faces fill the same card and would overlap if shown together. This one stays active at
    // build and Infinite is switched off below, so exactly one is visible from the start.
    engine::GameObject& finite = ui::element(card, "Finite", Place::fill());
    results.levelText = handleOf(textOf(ui::label(finite, "levelText", Place::at(0.5f, 0.0f, {0.0f, 92.0f}, {420.0f, 70.0f}),
                                                  "", 52.0f)));
    engine::Text& title = textOf(ui::label(finite, "Title", Place::at(0.5f, 0.0f, {0.0f, 146.0f}, {420.0f, 40.0f}), "", 28.0f));
    // The middle star sits a little higher, as on a podium.
    auto starPlace = [](int k) { return Place::at(0.5f, 0.0f, {float(k - 1) * 130.0f, k == 1 ? 226.0f : 246.0f}, {110.0f, 110.0f}); };
    // Slots and lit stars share starPlace, so each lit star exactly covers its unlit slot. For k =
    // 0, 1, 2 the places are (-130, 246), (0, 226) and (130, 246); the smaller y is the higher
    // one.
    engine::GameObject& slots = ui::element(finite, "Star Slots", Place::fill());
    // The row is centred for three stars: a fourth would sit at x = 260, beyond the card's half
    // width of 230.
    for (int k = 0; k < LevelCatalogue::maxStars; ++k) ui::image(slots, "Star " + std::to_string(k + 1), starPlace(k), art::icon(art::Icon::StarUnlit));
    engine::GameObject& stars = ui::element(finite, "Stars", Place::fill());
    // Lit stars start hidden over slots that stay visible, so a star not earned still shows its
    // empty place.
    for (int k = 0; k < LevelCatalogue::maxStars; ++k)
        ui::image(stars, "Star " + std::to_string(k + 1), starPlace(k), art::icon(art::Icon::StarLit)).setActive(false);
    engine::Text& scores = textOf(ui::label(finite, "Scores", Place::at(0.5f, 0.0f, {0.0f, 330.0f}, {420.0f, 36.0f}), "", 24.0f));
    engine::Text& nextStar = textOf(ui::label(finite, "Next Star", Place::at(0.5f, 0.0f, {0.0f, 368.0f}, {420.0f, 32.0f}), "",
                                              21.0f, engine::TextAlign::Center, engine::Color::rgb255(214, 218, 232)));
    results.Finite = finite.handle();
    results.Stars = stars.handle();

    engine::GameObject& infinite = ui::element(card, "Infinite", Place::fill());
    ui::label(infinite, "Title", Place::at(0.5f, 0.0f, {0.0f, 92.0f}, {420.0f, 70.0f}), "<b>ENDLESS</b>", 52.0f);
    ui::label(infinite, "Score Caption", Place::at(0.5f, 0.0f, {0.0f, 158.0f}, {420.0f, 40.0f}), "SCORE", 24.0f);
    results.gameScore = handleOf(textOf(ui::label(infinite, "gameScore", Place::at(0.5f, 0.0f, {0.0f, 212.0f}, {420.0f, 76.0f}),
                                                  "", 68.0f)));
    ui::label(infinite, "Best Caption", Place::at(0.5f, 0.0f, {0.0f, 278.0f}, {420.0f, 40.0f}), "BEST", 24.0f);
    results.highScore = handleOf(textOf(ui::label(infinite, "highScore", Place::at(0.5f, 0.0f, {0.0f, 328.0f}, {420.0f, 60.0f}),
                                                  "", 48.0f)));
    // Switched off only as a whole: its children keep their own active state and appear together
    // once the face is turned on.
    infinite.setActive(false);
    results.Infinite = infinite.handle();

    // A child of the card and not of a face, like the world label, so it can show with either one.
    // At y = 416 it lies below the last line of both, 368 on Finite and 328 on Infinite.
    engine::GameObject& newBest = ui::label(card, "New Best", Place::at(0.5f, 0.0f, {0.0f, 416.0f}, {420.0f, 44.0f}),
                                            "<b>NEW BEST!</b>", 30.0f, engine::TextAlign::Center, engine::Color::rgb255(255, 214, 90));
    newBest.setActive(false);

    // A scene object outside the canvas, which also serves as parent of the star, win and lose
    // sources.
    engine::GameObject& cardSounds = scene.createObject("ResultsCard");
    ResultsCard& reveal = cardSounds.addComponent<ResultsCard>();
    reveal.title = handleOf(title);
    reveal.scores = handleOf(scores);
    reveal.nextStar = handleOf(nextStar);
    reveal.stars = stars.handle();
    reveal.newBest = newBest.handle();
    reveal.starAudio = handleOf(ui::sound(scene, "starAudio", art::Sound::Star, &cardSounds));
    // The source is created with the plain Win clip; fanfareFor below gives the clip that fits the
    // actual star count and new best. Only this source takes fanfareVolume.
    engine::AudioSource& win = ui::sound(scene, "winAudio", art::Sound::Win, &cardSounds);
    win.volume = art::fanfareVolume;
    reveal.winAudio = handleOf(win);
    // Captures nothing: newBest here is the flag passed in, hiding the label object of the same
    // name outside.
    reveal.fanfareFor = [](int stars, bool newBest) { return art::sound(art::fanfareOf(stars, newBest)); };
    reveal.loseAudio = handleOf(ui::sound(scene, "loseAudio", art::Sound::Lose, &cardSounds));
    // Both the parameters and their "level" entry may be absent, and at() would throw on a missing
    // key. In that case bestBeforePlay keeps its default.
    if (GameManager::levelParameters && GameManager::levelParameters->count("level"))
        reveal.bestBeforePlay = PlayMemo::bestBeforeFor(GameManager::levelParameters->at("level"));

    engine::GameObject& menu = roundButton(canvas, "MenuButton", -160.0f, art::Icon::Menu, controller, &GameoverController::loadMain);
    engine::GameObject& restart =
        roundButton(canvas, "RestartButton", 0.0f, art::Icon::Restart, controller, &GameoverController::loadRestart);
    engine::GameObject& next = roundButton(canvas, "NextButton", 160.0f, art::Icon::Next, controller, &GameoverController::loadNext);
    // Starts disabled, so the button is in place but takes no press until code holding its handle
    // enables it.
    next.requireComponent<engine::Button>().interactable = false;
    results.NextButton = next.handle();
    reveal.world = handleOf(world);
    reveal.menuButton = menu.handle();
    reveal.restartButton = restart.handle();
    reveal.nextButton = next.handle();

    // Above the card, apart from the round buttons and from where a player's last taps on the
    // columns land as the results open; 72 reference pixels stay a thumb tall on a phone.
    engine::GameObject& share = ui::button(canvas, "ShareButton", Place::at(0.5f, 0.0f, {-118.0f, 92.0f}, {220.0f, 72.0f}),
                                           art::icon(art::Icon::Button), [controller] {
                                               if (GameoverController* c = controller.get()) c->share();
                                           });
    ui::label(share, "Label", Place::fill(), "<b>SHARE</b>", 28.0f);
    // Mirrors the share button about the centre: centres 236 apart less a width of 220 leave a gap
    // of 16, so a wider button needs a larger offset.
    engine::GameObject& watch = ui::button(canvas, "WatchButton", Place::at(0.5f, 0.0f, {118.0f, 92.0f}, {220.0f, 72.0f}),
                                           art::icon(art::Icon::Button), [controller] {
                                               if (GameoverController* c = controller.get()) c->watchBest();
                                           });
    ui::label(watch, "Label", Place::fill(), "<b>WATCH BEST</b>", 24.0f);
    // Hidden at build; the controller receives the handle and can bring it up.
    watch.setActive(false);
    results.WatchButton = watch.handle();
    // Empty at build and so invisible, in the strip between the two buttons and the card.
    results.shareNote = handleOf(textOf(ui::label(canvas, "ShareNote", Place::at(0.5f, 0.0f, {0.0f, 148.0f}, {520.0f, 26.0f}), "",
                                                  18.0f, engine::TextAlign::Center, engine::Color::rgb255(214, 218, 232))));

    buildGameManager(scene);
    ui::eventSystem(scene);
    results.clickAudio = handleOf(ui::clickSound(scene, "clickAudio"));
    // Called without a pause overlay, which the play scene passes as a second argument; this
    // screen has none.
    buildTurnCard(scene);
}

}  // namespace huedrop
