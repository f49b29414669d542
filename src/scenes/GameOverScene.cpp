#include "scenes/Scenes.h"

#include "engine/ui/Button.h"
#include "scenes/Art.h"
#include "scenes/CoverBuilder.h"
#include "scenes/UiBuilder.h"
#include "screens/GameoverController.h"
#include "screens/SceneLookup.h"

#include <functional>
#include <string>

namespace huedrop {

namespace {

using ui::Place;

engine::Text& textOf(engine::GameObject& object) { return object.requireComponent<engine::Text>(); }

engine::GameObject& roundButton(engine::GameObject& parent, const std::string& name, float x, art::Icon icon,
                                engine::Handle<GameoverController> controller, void (GameoverController::*action)()) {
    engine::GameObject& button = ui::button(parent, name, Place::at(0.5f, 1.0f, {x, -150.0f}, {120.0f, 120.0f}),
                                            art::icon(art::Icon::Button), [controller, action] {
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
    const auto controller = handleOf(results);

    engine::GameObject& background = ui::image(canvas, "Background", Place::fill(), art::background(0));
    for (int k = 0; k < 4; ++k)
        ui::image(background, "Decoration " + std::to_string(k + 1), Place::fill(), art::decoration(k));
    results.Background = background.handle();

    engine::GameObject& card = ui::image(canvas, "Card", Place::at(0.5f, 0.0f, {0.0f, 380.0f}, {460.0f, 420.0f}),
                                         art::icon(art::Icon::Panel), engine::Color{0.0f, 0.0f, 0.0f, 0.35f});

    engine::GameObject& finite = ui::element(card, "Finite", Place::fill());
    results.levelText = handleOf(textOf(ui::label(finite, "levelText", Place::at(0.5f, 0.0f, {0.0f, 80.0f}, {420.0f, 80.0f}),
                                                  "", 60.0f)));
    ui::label(finite, "Caption", Place::at(0.5f, 0.0f, {0.0f, 136.0f}, {420.0f, 36.0f}), "COMPLETE", 26.0f);
    // The middle star sits a little higher, as on a podium.
    auto starPlace = [](int k) { return Place::at(0.5f, 0.0f, {float(k - 1) * 130.0f, k == 1 ? 250.0f : 272.0f}, {110.0f, 110.0f}); };
    engine::GameObject& slots = ui::element(finite, "Star Slots", Place::fill());
    for (int k = 0; k < 3; ++k) ui::image(slots, "Star " + std::to_string(k + 1), starPlace(k), art::icon(art::Icon::StarUnlit));
    engine::GameObject& stars = ui::element(finite, "Stars", Place::fill());
    for (int k = 0; k < 3; ++k)
        ui::image(stars, "Star " + std::to_string(k + 1), starPlace(k), art::icon(art::Icon::StarLit)).setActive(false);
    results.Finite = finite.handle();
    results.Stars = stars.handle();

    engine::GameObject& infinite = ui::element(card, "Infinite", Place::fill());
    ui::label(infinite, "Title", Place::at(0.5f, 0.0f, {0.0f, 70.0f}, {420.0f, 70.0f}), "<b>ENDLESS</b>", 52.0f);
    ui::label(infinite, "Score Caption", Place::at(0.5f, 0.0f, {0.0f, 150.0f}, {420.0f, 32.0f}), "SCORE", 24.0f);
    results.gameScore = handleOf(textOf(ui::label(infinite, "gameScore", Place::at(0.5f, 0.0f, {0.0f, 205.0f}, {420.0f, 76.0f}),
                                                  "", 68.0f)));
    ui::label(infinite, "Best Caption", Place::at(0.5f, 0.0f, {0.0f, 280.0f}, {420.0f, 32.0f}), "BEST", 24.0f);
    results.highScore = handleOf(textOf(ui::label(infinite, "highScore", Place::at(0.5f, 0.0f, {0.0f, 330.0f}, {420.0f, 60.0f}),
                                                  "", 48.0f)));
    infinite.setActive(false);
    results.Infinite = infinite.handle();

    roundButton(canvas, "MenuButton", -160.0f, art::Icon::Menu, controller, &GameoverController::loadMain);
    roundButton(canvas, "RestartButton", 0.0f, art::Icon::Restart, controller, &GameoverController::loadRestart);
    engine::GameObject& next = roundButton(canvas, "NextButton", 160.0f, art::Icon::Next, controller, &GameoverController::loadNext);
    next.requireComponent<engine::Button>().interactable = false;
    results.NextButton = next.handle();

    buildGameManager(scene);
    ui::eventSystem(scene);
    results.clickAudio = handleOf(ui::clickSound(scene, "clickAudio"));
}

}  // namespace huedrop
